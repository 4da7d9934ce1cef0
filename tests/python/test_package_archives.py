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
            assert tar.extractfile(member).read() == tool.member_bytes(described)


@pytest.mark.parametrize("path", MANIFESTS, ids=lambda p: p.stem)
def test_archive_layout(path):
    manifest = tool.load_manifest(path)
    archive = committed(manifest)
    magic, method, flags, mtime, extra_flags, system = struct.unpack("<HBBIBB", archive[:10])
    settings = manifest["gzip"]
    assert (magic, method, flags, mtime, extra_flags, system) == (
        0x8B1F, 8, 0 if settings["name"] is None else tool.GZIP_FNAME, settings["mtime"], settings["extra_flags"],
        settings["os"])
    if settings["name"] is not None:
        assert archive[10:10 + len(settings["name"]) + 1] == settings["name"].encode() + b"\0"
    # One gzip member: its trailer ends the file.
    stream = gzip.decompress(archive)
    assert struct.unpack("<II", archive[-8:]) == (zlib.crc32(stream), len(stream))
    # ustar headers, data padded to blocks, two zero blocks, then zeros up to a whole record where
    # the manifest asks for records.
    sizes = [len(tool.member_bytes(m)) for m in manifest["members"]]
    blocks = tool.BLOCK * (len(sizes) + sum(-(-size // tool.BLOCK) for size in sizes) + 2)
    record = manifest.get("record_size")
    assert len(stream) == (blocks + -blocks % record if record else blocks)
    assert stream[blocks - 2 * tool.BLOCK:] == b"\0" * (len(stream) - blocks + 2 * tool.BLOCK)
    assert stream[257:265] == b"ustar\x0000"


@pytest.mark.parametrize("version", sorted(MEDIA_INSIGHTS_MEMBERS))
def test_media_insights_members(version):
    manifest = tool.load_manifest(tool.BUILDS / f"media_insights_{version}.json")
    assert manifest["archive"] == f"media_insights/{version}/zt_media_dav.tar.gz"
    assert [m["name"] for m in manifest["members"]] == MEDIA_INSIGHTS_MEMBERS[version]


def test_media_insights_v5_differs_from_v4_in_three_modules():
    sources = {version: {m["name"]: m["sources"] for m in tool.load_manifest(
        tool.BUILDS / f"media_insights_{version}.json")["members"]} for version in ("v4", "v5")}
    assert [name for name in sources["v4"] if sources["v4"][name] != sources["v5"][name]] == [
        "zt_media_dav/activation.py", "zt_media_dav/data_lab/__init__.py", "zt_media_dav/score_users.py"]


# Lookalike media builds: the legacy packages 0.1.0 to 0.3.0 under a versioned top directory with
# their distribution files, the unversioned package of computations v1 and v2 and the noisy one of
# v3 directly under "zt_media_dav".
_LM_MODULES = ["__init__", "db", "error", "helper", "ingest", "insights", "insights_pandas", "logger", "overlap",
               "relevant_users", "score_users", "sql"]
_LM_CURRENT = ["ingest", "__init__", "model_quality", "sql", "overlap", "timing", "insights_pandas", "db",
               "score_users", "logger", "helper", "relevant_users", "insights", "error"]
LOOKALIKE_MEDIA = {
    **{build: (f"lookalike_media/{room}/zt_media_dav.tar.gz", f"zt_media_dav-{build}.tar",
               [f"zt_media_dav-{build}/README.md"] + [f"zt_media_dav-{build}/zt_media_dav/{m}.py" for m in _LM_MODULES]
               + [f"zt_media_dav-{build}/pyproject.toml", f"zt_media_dav-{build}/PKG-INFO"])
       for build, room in (("0.1.0", "legacy_v0"), ("0.2.0", "legacy_v1"), ("0.3.0", "legacy_v2"))},
    **{build: (f"lookalike_media/{room}/zt_media_dav.tar.gz", None, [f"zt_media_dav/{m}.py" for m in _LM_CURRENT])
       for build, room in (("v1", "compute_v1"), ("v3", "compute_v3"))},
}


@pytest.mark.parametrize("build", sorted(LOOKALIKE_MEDIA))
def test_lookalike_media_members(build):
    manifest = tool.load_manifest(tool.BUILDS / f"lookalike_media_{build}.json")
    archive, name, members = LOOKALIKE_MEDIA[build]
    assert (manifest["archive"], manifest["gzip"]["name"], manifest["record_size"]) == (archive, name, 10240)
    assert [m["name"] for m in manifest["members"]] == members


def test_lookalike_media_v3_differs_from_v1_in_three_modules():
    sources = {build: {m["name"]: m["sources"] for m in tool.load_manifest(
        tool.BUILDS / f"lookalike_media_{build}.json")["members"]} for build in ("v1", "v3")}
    assert [name for name in sources["v1"] if sources["v1"][name] != sources["v3"][name]] == [
        "zt_media_dav/__init__.py", "zt_media_dav/db.py", "zt_media_dav/insights.py"]


# Data lab builds: the statistics builds v7, v11, v13 and v15 and the API build, regular files
# directly under the package's import name, owned as each build states, not padded to records.
_DL_V7 = ["__init__", "activation", "config", "data_lab/__init__", "error", "exclusion_targeting", "helper", "ingest",
          "insights", "insights_pandas", "logger", "model_quality", "overlap", "relevant_users", "retarget",
          "score_users", "timing", "utils"]
_DL_V11 = ["__init__", "activation", "audience", "config", "data_attributes", "data_lab/__init__", "error",
           "estimate_audience_size", "helper", "howso_model", "ingest", "insights", "insights_pandas", "logger",
           "lookalike_audience_statistics", "model_quality", "overlap", "relevant_users", "rounding", "score_users",
           "segmentation", "spark", "timing", "utils", "versions"]
WHEEL, STAFF = (0, 0, "root", "wheel"), (501, 20, "root", "root")
DATA_LAB = {
    "v7": ("data_lab/v7/zt_media_dav.tar.gz", WHEEL, [f"zt_media_dav/{m}.py" for m in _DL_V7]),
    "v11": ("data_lab/v11/zt_media_dav.tar.gz", WHEEL, [f"zt_media_dav/{m}.py" for m in _DL_V11]),
    "v13": ("data_lab/v13/zt_media_dav.tar.gz", STAFF, [f"zt_media_dav/{m}.py" for m in _DL_V11]),
    "v15": ("data_lab/v15/zt_media_dav.tar.gz", STAFF, [f"zt_media_dav/{m}.py" for m in _DL_V11]),
    "api": ("data_lab/v13/zt_media_dav_api.tar.gz", STAFF, ["zt_media_dav_api/__init__.py"]),
}


@pytest.mark.parametrize("build", sorted(DATA_LAB))
def test_data_lab_members(build):
    manifest = tool.load_manifest(tool.BUILDS / f"data_lab_{build}.json")
    archive, owner, members = DATA_LAB[build]
    assert (manifest["archive"], manifest["gzip"]["name"], manifest.get("record_size")) == (archive, None, None)
    assert [m["name"] for m in manifest["members"]] == members
    assert {(m["uid"], m["gid"], m["uname"], m["gname"], m["mode"], m["mtime"]) for m in manifest["members"]} == {
        owner + ("0644", 0)}


def test_data_lab_v15_differs_from_v13_in_two_modules():
    sources = {build: {m["name"]: m["sources"] for m in tool.load_manifest(
        tool.BUILDS / f"data_lab_{build}.json")["members"]} for build in ("v13", "v15")}
    assert [name for name in sources["v13"] if sources["v13"][name] != sources["v15"][name]] == [
        "zt_media_dav/data_lab/__init__.py", "zt_media_dav/score_users.py"]


def test_every_source_file_is_in_a_build():
    used = {source for path in MANIFESTS for m in tool.load_manifest(path)["members"] for source in m["sources"]}
    # Every file under packages/ but the builds and the folder's README is a source.
    sources = {str(p.relative_to(tool.PACKAGES)) for p in tool.PACKAGES.rglob("*")
               if p.is_file() and p.parent not in (tool.PACKAGES, tool.BUILDS) and "__pycache__" not in p.parts}
    assert sources == used


def test_check_notices_a_changed_source(tmp_path):
    assert subprocess.run([sys.executable, str(TOOL), "--check"], capture_output=True).returncode == 0
    manifest = tool.load_manifest(MANIFESTS[0])
    sources = tmp_path / "packages"
    for source in (s for member in manifest["members"] for s in member["sources"]):
        target = sources / source
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes((tool.PACKAGES / source).read_bytes())
    assert tool.matches(committed(manifest), manifest, sources)
    with open(sources / manifest["members"][-1]["sources"][-1], "a") as f:
        f.write("\n")
    assert not tool.matches(committed(manifest), manifest, sources)
