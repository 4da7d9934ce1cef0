"""The package archives under assets/ are what their manifests under packages/builds/ describe:
rebuilt from the sources by tools/build_archives.py, they hold the same members under the same
gzip header."""
import gzip
import importlib.util
import io
import os
import struct
import subprocess
import sys
import tarfile
import zlib
from pathlib import Path

import pytest

SOURCE_DIR = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
TOOL = SOURCE_DIR / "tools" / "build_archives.py"
_spec = importlib.util.spec_from_file_location("build_archives", TOOL)
tool = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(tool)

MANIFESTS = tool.manifests()
# The zlib that compressed the committed archives. Another zlib may compress the same tar stream
# into other bytes; the archives stay as committed, and only their content is compared then.
ARCHIVE_ZLIB = "1.2.13"

# Media insights rooms fix the members of each build, in this order: v0 to v2 hand SQLite
# databases from node to node, v4 and v5 Parquet datasets through Spark.
_V0 = ["__init__.py", "activation.py", "config.py", "db.py", "error.py", "helper.py", "ingest.py", "insights.py",
       "insights_pandas.py", "logger.py", "model_quality.py", "overlap.py", "relevant_users.py", "retarget.py",
       "score_users.py", "sql.py", "timing.py"]
_V3 = sorted(_V0 + ["data_lab/__init__.py", "exclusion_targeting.py"])
_V4 = sorted(set(_V3) - {"db.py", "sql.py"} | {"utils.py"})
MEDIA_INSIGHTS_MEMBERS = {version: ["zt_media_dav/" + name for name in names] for version, names in (
    ("v0", _V0), ("v1", _V0), ("v2", _V0), ("v3", _V3), ("v4", _V4), ("v5", _V4))}


def committed(manifest):
    return (tool.ASSETS / manifest["archive"]).read_bytes()


@pytest.mark.parametrize("path", MANIFESTS, ids=lambda p: p.stem)
def test_committed_archive_holds_its_manifest(path):
    manifest = tool.load_manifest(path)
    archive, rebuilt = committed(manifest), tool.build(manifest)
    assert archive[:10] == rebuilt[:10]
    assert gzip.decompress(archive) == gzip.decompress(rebuilt)
    if zlib.ZLIB_RUNTIME_VERSION == ARCHIVE_ZLIB:
        assert archive == rebuilt
    with tarfile.open(fileobj=io.BytesIO(archive), mode="r:gz") as tar:
        members = tar.getmembers()
        assert [(m.name, m.type, m.mode, m.uid, m.gid, m.uname, m.gname, m.mtime) for m in members] == [
            (m["name"], tarfile.REGTYPE, int(m["mode"], 8), m["uid"], m["gid"], m["uname"], m["gname"], m["mtime"])
            for m in manifest["members"]]
        for member, described in zip(members, manifest["members"]):
            assert tar.extractfile(member).read() == (tool.PACKAGES / described["source"]).read_bytes()


@pytest.mark.parametrize("path", MANIFESTS, ids=lambda p: p.stem)
def test_archive_layout(path):
    manifest = tool.load_manifest(path)
    archive = committed(manifest)
    magic, method, flags, mtime, extra_flags, system = struct.unpack("<HBBIBB", archive[:10])
    settings = manifest["gzip"]
    assert (magic, method, flags, mtime, extra_flags, system) == (
        0x8B1F, 8, 0, settings["mtime"], settings["extra_flags"], settings["os"])
    # One gzip member: its trailer ends the file.
    stream = gzip.decompress(archive)
    assert struct.unpack("<II", archive[-8:]) == (zlib.crc32(stream), len(stream))
    # ustar headers, data padded to blocks, two zero blocks, no padding to a 10240-byte record.
    sizes = [len((tool.PACKAGES / m["source"]).read_bytes()) for m in manifest["members"]]
    assert len(stream) == tool.BLOCK * (len(sizes) + sum(-(-size // tool.BLOCK) for size in sizes) + 2)
    assert stream.endswith(b"\0" * 2 * tool.BLOCK)
    assert stream[257:265] == b"ustar\x0000"


@pytest.mark.parametrize("version", sorted(MEDIA_INSIGHTS_MEMBERS))
def test_media_insights_members(version):
    manifest = tool.load_manifest(tool.BUILDS / f"media_insights_{version}.json")
    assert manifest["archive"] == f"media_insights/{version}/zt_media_dav.tar.gz"
    assert [m["name"] for m in manifest["members"]] == MEDIA_INSIGHTS_MEMBERS[version]


def test_media_insights_v5_differs_from_v4_in_three_modules():
    sources = {version: {m["name"]: m["source"] for m in tool.load_manifest(
        tool.BUILDS / f"media_insights_{version}.json")["members"]} for version in ("v4", "v5")}
    assert [name for name in sources["v4"] if sources["v4"][name] != sources["v5"][name]] == [
        "zt_media_dav/activation.py", "zt_media_dav/data_lab/__init__.py", "zt_media_dav/score_users.py"]


def test_every_source_file_is_in_a_build():
    used = {m["source"] for path in MANIFESTS for m in tool.load_manifest(path)["members"]}
    sources = {str(p.relative_to(tool.PACKAGES)) for p in tool.PACKAGES.rglob("*.py")}
    assert sources == used


def test_check_notices_a_changed_source(tmp_path):
    assert subprocess.run([sys.executable, str(TOOL), "--check"], capture_output=True).returncode == 0
    manifest = tool.load_manifest(MANIFESTS[0])
    sources = tmp_path / "packages"
    for member in manifest["members"]:
        target = sources / member["source"]
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes((tool.PACKAGES / member["source"]).read_bytes())
    assert tool.matches(committed(manifest), manifest, sources)
    with open(sources / manifest["members"][-1]["source"], "a") as f:
        f.write("\n")
    assert not tool.matches(committed(manifest), manifest, sources)
