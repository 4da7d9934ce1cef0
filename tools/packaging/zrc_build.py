"""The package's build backend: `pip install .` and `pip wheel .` call it.

It compiles the extension module with CMake for the interpreter that runs it (a Release build
without debug information, stripped at link time) in a folder of its own, build-wheel/, and packs
it with the package's files, python/zantrel_dav_compiler/, into a wheel. Every interpreter builds
in that one folder: the compiler's core is compiled once, and each interpreter adds only its module.

It needs nothing but the standard library, CMake and a C++ compiler, so that an offline
`pip install --no-index --no-build-isolation .` works with the bare pip of an interpreter:
setuptools builds wheels only with the separate `wheel` package, which such an interpreter lacks.

The wheel's bytes depend only on the files packed: entries sorted, timestamps fixed."""
import base64
import hashlib
import json
import os
import re
import subprocess
import sys
import sysconfig
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
PACKAGE = "zantrel_dav_compiler"
# The zip format's earliest date; no build time reaches the wheel.
TIMESTAMP = (1980, 1, 1, 0, 0, 0)


def project_table(text):
    """The [project] table of pyproject.toml TEXT. It holds plain strings only, which this reads
    without a TOML library (3.10 has none); any other line there is refused rather than dropped."""
    table, inside = {}, False
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if line.startswith("["):
            inside = line == "[project]"
            continue
        if not inside or not line or line.startswith("#"):
            continue
        match = re.fullmatch(r'([A-Za-z0-9_-]+)\s*=\s*("(?:[^"\\]|\\.)*")\s*(?:#.*)?', line)
        if not match:
            raise ValueError(f"pyproject.toml line {number}: [project] may hold only plain strings")
        table[match[1]] = json.loads(match[2])
    return table


def project():
    return project_table((SOURCE / "pyproject.toml").read_text(encoding="utf-8"))


def wheel_tag():
    """The tag of wheels that this interpreter loads: the module is built for its ABI."""
    soabi = sysconfig.get_config_var("SOABI") or ""
    if sys.implementation.name != "cpython" or not soabi.startswith("cpython-"):
        raise RuntimeError("the extension module is built for CPython only")
    abi = "cp" + soabi.split("-")[1]
    platform = re.sub(r"[-.]", "_", sysconfig.get_platform())
    return f"cp{sys.version_info[0]}{sys.version_info[1]}-{abi}-{platform}"


def dist_info_name(meta):
    return f"{meta['name']}-{meta['version']}.dist-info"


def metadata_files(meta, tag):
    """The dist-info folder's METADATA and WHEEL, as texts by file name."""
    lines = ["Metadata-Version: 2.1", f"Name: {meta['name']}", f"Version: {meta['version']}",
             f"Summary: {meta['description']}", f"Requires-Python: {meta['requires-python']}"]
    readme = ""
    if "readme" in meta:
        lines.append("Description-Content-Type: text/markdown")
        readme = "\n" + (SOURCE / meta["readme"]).read_text(encoding="utf-8")
    wheel = ["Wheel-Version: 1.0", f"Generator: {PACKAGE} tools/packaging", "Root-Is-Purelib: false",
             f"Tag: {tag}"]
    return {"METADATA": "\n".join(lines) + "\n" + readme, "WHEEL": "\n".join(wheel) + "\n"}


def build_module():
    """Builds the extension module for this interpreter and returns its path."""
    build = SOURCE / "build-wheel"
    subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG", "-DCMAKE_MODULE_LINKER_FLAGS_RELEASE=-s",
                    "-DZRC_TESTS=OFF", "-DZRC_BENCH=OFF", "-DZRC_FUZZ=OFF", "-DZRC_SANITIZE=OFF",
                    f"-DZRC_PYTHONS={sys.executable}"], check=True)
    parallel = [] if "CMAKE_BUILD_PARALLEL_LEVEL" in os.environ else ["--parallel", str(os.cpu_count() or 1)]
    subprocess.run(["cmake", "--build", str(build), *parallel], check=True)
    folder = build / ("py%d%d" % sys.version_info[:2]) / PACKAGE
    return folder / ("_zrc_py" + sysconfig.get_config_var("EXT_SUFFIX"))


def record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def write_wheel(path, info, files):
    """Writes FILES (archive name: (bytes, executable)) and the RECORD of them in the dist-info
    folder INFO as the wheel PATH: the package first, then the dist-info folder, RECORD last."""
    record = f"{info}/RECORD"
    names = sorted(files, key=lambda name: (name.startswith(info + "/"), name))
    lines = [record_line(name, files[name][0]) for name in names] + [f"{record},,"]
    files = dict(files, **{record: ("\n".join(lines).encode() + b"\n", False)})
    with zipfile.ZipFile(path, "w") as wheel:
        for name in names + [record]:
            data, executable = files[name]
            entry = zipfile.ZipInfo(name, TIMESTAMP)
            entry.external_attr = (0o100755 if executable else 0o100644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(entry, data)


# ---- the hooks that pip calls --------------------------------------------------------------------

def get_requires_for_build_wheel(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    meta = project()
    folder = Path(metadata_directory) / dist_info_name(meta)
    folder.mkdir(parents=True, exist_ok=True)
    for name, text in metadata_files(meta, wheel_tag()).items():
        (folder / name).write_text(text, encoding="utf-8")
    return folder.name


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    meta, tag = project(), wheel_tag()
    module = build_module()
    files = {f"{PACKAGE}/{path.name}": (path.read_bytes(), False)
             for path in (SOURCE / "python" / PACKAGE).iterdir() if path.is_file()}
    files[f"{PACKAGE}/{module.name}"] = (module.read_bytes(), True)
    info = dist_info_name(meta)
    for name, text in metadata_files(meta, tag).items():
        files[f"{info}/{name}"] = (text.encode(), False)
    wheel_name = f"{meta['name']}-{meta['version']}-{tag}.whl"
    write_wheel(Path(wheel_directory) / wheel_name, info, files)
    return wheel_name
