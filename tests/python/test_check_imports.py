"""tools/check_imports.py on small project trees: every import must come from the standard library,
the project, a package that tools/deps.sh installs, or an enclave library that a stand-in covers."""
import importlib.util
import os
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE_DIR = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
TOOL = SOURCE_DIR / "tools" / "check_imports.py"
_spec = importlib.util.spec_from_file_location("check_imports", TOOL)
check_imports = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_imports)

EVERY_PACKAGE = sorted(set(check_imports.DEBIAN.values()))


def project(tmp_path, files, packages=EVERY_PACKAGE, stand_ins=True):
    """A project tree: FILES (path -> text), a deps.sh installing PACKAGES, the enclave's stand-ins
    unless told otherwise. Returns the check's exit status and its lines."""
    files = {"tools/deps.sh": "packages=(cmake\n          " + " ".join(packages) + ")\n",
             "tests/proto/data_room.proto": "", "packages/zt_media_dav/db.py": "", **files}
    if stand_ins:
        for stand_in in filter(None, check_imports.ENCLAVE.values()):
            files[stand_in.replace("*", "any") + "/__init__.py"] = ""
    for name, text in files.items():
        (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / name).write_text(text)
    done = subprocess.run([sys.executable, str(TOOL), "--root", str(tmp_path)], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()[:-1]


def test_a_project_whose_imports_are_all_provided_passes(tmp_path):
    status, problems = project(tmp_path, {
        "assets/room/v1/run.py": "import json, os.path\nfrom zt_media_dav import db\nimport pandas as pd\n"
                                 "from pyspark.sql import functions\nimport snowflake.connector\nimport __main_script\n",
        "tests/python/test_x.py": "import pytest\nfrom google.protobuf import message\nimport data_room_pb2\n"
                                  "from . import helper\nimport helper\n",
        "tests/python/helper.py": "",
        "tools/t.py": "def f():\n    import xgboost\n",
    })
    assert (status, problems) == (0, [])


@pytest.mark.parametrize("files, packages, problem", [
    # A library that no package of deps.sh provides, even where only a function imports it.
    ({"assets/a.py": "import os\n\ndef f():\n    import yaml\n"}, EVERY_PACKAGE, "assets/a.py:4: nothing provides yaml"),
    ({"packages/p/m.py": "from scipy import stats\n"}, EVERY_PACKAGE, "packages/p/m.py:1: nothing provides scipy"),
    # A package that the table names but deps.sh does not install.
    ({}, [p for p in EVERY_PACKAGE if p != "python3-xgboost"],
     "tools/deps.sh: python3-xgboost (for xgboost) is not in its packages"),
    # A stand-in covers the module it stands for, not everything in its package.
    ({"tests/python/test_y.py": "import snowflake.sqlalchemy\n"}, EVERY_PACKAGE,
     "tests/python/test_y.py:1: nothing provides snowflake.sqlalchemy"),
    ({"tests/python/test_y.py": "import google.cloud\n"}, EVERY_PACKAGE,
     "tests/python/test_y.py:1: nothing provides google.cloud"),
])
def test_an_import_that_nothing_provides_fails_the_check(tmp_path, files, packages, problem):
    status, problems = project(tmp_path, files, packages)
    assert (status, problems) == (1, [problem])


def test_a_missing_stand_in_fails_the_check(tmp_path):
    status, problems = project(tmp_path, {}, stand_ins=False)
    assert status == 1
    assert f"{check_imports.ENCLAVE['pyspark']}: the stand-in for pyspark is missing" in problems



def test_a_module_assembled_from_parts_is_checked_whole(tmp_path):
    manifest = ('{"members": [{"name": "zt_media_dav/m.py", "sources": '
                '["zt_media_dav/m/head.py", "zt_media_dav/m/body.py"]}]}')
    status, problems = project(tmp_path, {
        "packages/builds/b.json": manifest,
        "packages/zt_media_dav/m/head.py": "def f():\n",
        "packages/zt_media_dav/m/body.py": "    import scipy\n",
    })
    assert status == 1
    assert problems == ["packages/builds/b.json:zt_media_dav/m.py:2: nothing provides scipy"]
