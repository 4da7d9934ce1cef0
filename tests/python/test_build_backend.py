"""The build backend's own parts: reading pyproject.toml without a TOML library, and writing a
wheel whose RECORD is right and whose bytes depend on nothing but its files. (Building and
installing for real is tests/python/install_check.py, run by tools/test.sh.)"""
import base64
import hashlib
import sys
import zipfile
from pathlib import Path

import pytest

try:
    import tomllib
except ImportError:  # before 3.11
    import tomli as tomllib

SOURCE = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE / "tools" / "packaging"))
import zrc_build  # noqa: E402


def test_reads_the_project_table_as_toml_does():
    text = (SOURCE / "pyproject.toml").read_text()
    assert zrc_build.project_table(text) == tomllib.loads(text)["project"]
    assert {"name", "version", "description", "requires-python"} <= set(zrc_build.project())


@pytest.mark.parametrize("text, table", [
    ('[project]\nname = "a"  # comment\n\n[tool.x]\nname = "b"\n', {"name": "a"}),
    ('[other]\nversion = "0"\n[project]\nversion = "1.0"\n', {"version": "1.0"}),
    ('[project]\ndescription = "say \\"hi\\" \\u00e9"\n', {"description": 'say "hi" \u00e9'}),
])
def test_project_table_cases(text, table):
    assert zrc_build.project_table(text) == table == tomllib.loads(text)["project"]


@pytest.mark.parametrize("line", ['keywords = ["a"]', "version = '1'", 'authors = [{name = "x"}]', "dynamic"])
def test_project_table_refuses_what_it_does_not_read(line):
    with pytest.raises(ValueError, match="line 3"):
        zrc_build.project_table(f'[project]\nname = "a"\n{line}\n')


def test_wheel_record_and_reproducible_bytes(tmp_path):
    files = {"pkg/__init__.py": (b"x = 1\n", False), "pkg/_mod.so": (b"\x7fELF", True),
             "pkg-1.dist-info/METADATA": (b"Name: pkg\n", False)}
    first, second = tmp_path / "a.whl", tmp_path / "b.whl"
    zrc_build.write_wheel(first, "pkg-1.dist-info", files)
    zrc_build.write_wheel(second, "pkg-1.dist-info", dict(reversed(files.items())))
    assert first.read_bytes() == second.read_bytes()

    with zipfile.ZipFile(first) as wheel:
        entries = wheel.infolist()
        assert [e.filename for e in entries] == ["pkg/__init__.py", "pkg/_mod.so", "pkg-1.dist-info/METADATA",
                                                 "pkg-1.dist-info/RECORD"]
        assert {e.date_time for e in entries} == {(1980, 1, 1, 0, 0, 0)}
        modes = {e.filename: e.external_attr >> 16 for e in entries}
        assert modes["pkg/_mod.so"] == 0o100755 and modes["pkg/__init__.py"] == 0o100644
        record = wheel.read("pkg-1.dist-info/RECORD").decode().splitlines()
        for line in record[:-1]:
            name, digest, size = line.split(",")
            data = wheel.read(name)
            assert digest == "sha256=" + base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
            assert int(size) == len(data)
        assert record[-1] == "pkg-1.dist-info/RECORD,,"
        assert len(record) == len(files) + 1


def test_metadata_names_the_project_and_the_interpreter_tag():
    meta = {"name": "pkg", "version": "1.2", "description": "d", "requires-python": ">=3.10"}
    files = zrc_build.metadata_files(meta, "cp311-cp311-linux_x86_64")
    assert files["METADATA"].splitlines() == ["Metadata-Version: 2.1", "Name: pkg", "Version: 1.2", "Summary: d",
                                              "Requires-Python: >=3.10"]
    assert "Tag: cp311-cp311-linux_x86_64" in files["WHEEL"].splitlines()
    assert "Root-Is-Purelib: false" in files["WHEEL"].splitlines()
    tag = zrc_build.wheel_tag()
    assert tag.startswith("cp%d%d-cp%d%d" % (sys.version_info[:2] * 2))
