"""The package installed the way its users install it: `pip install --no-index --no-build-isolation .`
into a fresh virtual environment (no system site packages) of every Python that build/ is built
for, then imported from another folder. Each install compiles the module for release in
build-wheel/, so tools/test.sh runs this once, apart from the other tests (`pytest install_check.py`).
"""
import json
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("ZRC_BUILD_DIR", SOURCE / "build"))
sys.path.insert(0, str(SOURCE / "tools" / "packaging"))
from zrc_build import project  # noqa: E402


def interpreters():
    cache = (BUILD / "CMakeCache.txt").read_text()
    return re.search(r"^ZRC_PYTHON_EXES:INTERNAL=(.*)$", cache, re.M)[1].split(";")


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    assert result.returncode == 0, f"{command} failed:\n{result.stdout}\n{result.stderr}"
    return result.stdout


# The digest of what the module compiles from an example room.
COMPILE = """
import hashlib, sys
import zantrel_dav_compiler as z
room = z.compile_data_science_data_room(open(sys.argv[1]).read())
print(hashlib.sha256(room.data_room + b"".join(room.commits) + room.high_level).hexdigest())
"""
# What the installed package says about itself.
FACTS = """
import importlib.metadata, json, sysconfig
import zantrel_dav_compiler as z
from zantrel_dav_compiler import _zrc_py
print(json.dumps({"version": importlib.metadata.version("zantrel_dav_compiler"), "package": z.__file__,
                  "module": _zrc_py.__file__, "exports": z.__all__ == _zrc_py.__all__,
                  "site": sysconfig.get_path("platlib")}))
"""


@pytest.mark.parametrize("python", interpreters())
def test_installs_into_a_fresh_environment_and_imports_anywhere(python, tmp_path):
    env = {k: v for k, v in os.environ.items() if not k.startswith("PYTHON")}
    venv = tmp_path / "venv"
    run([python, "-m", "venv", str(venv)], env=env)
    installed = venv / "bin" / "python"
    run([str(installed), "-m", "pip", "install", "--no-index", "--no-build-isolation", str(SOURCE)],
        env=env, cwd=tmp_path)

    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    facts = json.loads(run([str(installed), "-c", FACTS], env=env, cwd=elsewhere))
    assert facts["version"] == project()["version"]
    assert facts["exports"]
    package = Path(facts["site"]) / "zantrel_dav_compiler"
    assert Path(facts["package"]) == package / "__init__.py"
    assert {"_zrc_py.pyi", "py.typed"} <= {p.name for p in package.iterdir()}

    # A release build without debug information or symbol table: a few MB.
    module = Path(facts["module"])
    assert module.parent == package
    binary = module.read_bytes()
    assert len(binary) < 16 << 20
    assert b".debug_info" not in binary and b".symtab" not in binary

    # It compiles exactly what the tested build does.
    example = str(SOURCE / "examples" / "ds_v16_room.json")
    tag = run([python, "-c", "import sys; print('%d%d' % sys.version_info[:2])"], env=env).strip()
    tested = dict(env, PYTHONPATH=str(BUILD / f"py{tag}"))
    assert run([str(installed), "-c", COMPILE, example], env=env, cwd=elsewhere) == \
        run([python, "-c", COMPILE, example], env=tested, cwd=elsewhere)
