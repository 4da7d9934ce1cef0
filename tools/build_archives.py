#!/usr/bin/env python3
"""Builds the package archives that compiled rooms carry, from the sources under packages/.

Each manifest in packages/builds/ describes one archive: its path under assets/, the gzip header
fields and compression level, and its members in order, each with the source file it holds and
the fields of its tar header (a member assembled from parts lists them as "sources" instead of
one "source", and holds their bytes one after the other). An archive is one gzip member holding
a POSIX ustar stream of regular files only, ended by two zero blocks and not padded further.

The committed archives are the ones rooms carry, so their bytes must not change when zlib does:
an archive whose tar stream and gzip header already match its manifest is left as it is. Only
the standard library is used.

    tools/build_archives.py            build every archive whose content changed
    tools/build_archives.py --check    exit 1 when an archive does not match its manifest
"""
import argparse
import gzip
import json
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
PACKAGES = ROOT / "packages"
BUILDS = PACKAGES / "builds"
ASSETS = ROOT / "assets"

BLOCK = 512
REGULAR_FILE = b"0"
GZIP_FNAME = 0x08


def manifests():
    return sorted(BUILDS.glob("*.json"))


def load_manifest(path):
    manifest = json.loads(Path(path).read_text())
    defaults = manifest.get("member_defaults", {})
    manifest["members"] = [dict(defaults, **member) for member in manifest["members"]]
    for member in manifest["members"]:
        member.setdefault("sources", [member["source"]] if "source" in member else [])
    return manifest


def member_bytes(member, sources=PACKAGES):
    """The content of MEMBER: its source files, in order, one after the other."""
    return b"".join((Path(sources) / source).read_bytes() for source in member["sources"])


def _octal(value, width):
    """A numeric header field: octal digits, zero-padded, then NUL."""
    text = b"%0*o" % (width - 1, value)
    if len(text) != width - 1:
        raise ValueError(f"{value} does not fit a tar header field of {width} bytes")
    return text + b"\0"


def _text(value, width):
    data = value.encode("utf-8")
    if len(data) > width:
        raise ValueError(f"{value!r} is longer than its tar header field of {width} bytes")
    return data.ljust(width, b"\0")


def ustar_header(member, size):
    fields = [
        _text(member["name"], 100), _octal(int(member["mode"], 8), 8),
        _octal(member["uid"], 8), _octal(member["gid"], 8),
        _octal(size, 12), _octal(member["mtime"], 12),
        b" " * 8,  # the checksum, counted as blanks
        REGULAR_FILE, _text("", 100), b"ustar\0", b"00",
        _text(member["uname"], 32), _text(member["gname"], 32),
        _octal(0, 8), _octal(0, 8), _text("", 155),
    ]
    header = b"".join(fields).ljust(BLOCK, b"\0")
    checksum = b"%06o\0 " % sum(header)
    return header[:148] + checksum + header[156:]


def tar_stream(manifest, sources=PACKAGES):
    parts = []
    for member in manifest["members"]:
        data = member_bytes(member, sources)
        parts += [ustar_header(member, len(data)), data, b"\0" * (-len(data) % BLOCK)]
    parts.append(b"\0" * (2 * BLOCK))
    stream = b"".join(parts)
    record = manifest.get("record_size")
    return stream + b"\0" * (-len(stream) % record) if record else stream


def gzip_header(settings):
    name = settings.get("name")
    flags = GZIP_FNAME if name is not None else 0
    header = struct.pack("<BBBBIBB", 0x1F, 0x8B, 8, flags, settings["mtime"], settings["extra_flags"],
                         settings["os"])
    return header + (name.encode("latin-1") + b"\0" if name is not None else b"")


def gzip_member(data, settings):
    compressor = zlib.compressobj(settings["level"], zlib.DEFLATED, -zlib.MAX_WBITS)
    body = compressor.compress(data) + compressor.flush()
    trailer = struct.pack("<II", zlib.crc32(data), len(data) & 0xFFFFFFFF)
    return gzip_header(settings) + body + trailer


def build(manifest, sources=PACKAGES):
    """The archive's bytes."""
    return gzip_member(tar_stream(manifest, sources), manifest["gzip"])


def matches(archive, manifest, sources=PACKAGES):
    """Whether the archive bytes ARCHIVE hold the manifest's tar stream under its gzip header."""
    header = gzip_header(manifest["gzip"])
    return archive.startswith(header) and gzip.decompress(archive) == tar_stream(manifest, sources)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only check the committed archives")
    args = parser.parse_args()
    stale = []
    for path in manifests():
        manifest = load_manifest(path)
        target = ASSETS / manifest["archive"]
        if target.exists() and matches(target.read_bytes(), manifest):
            continue
        stale.append(manifest["archive"])
        if not args.check:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(build(manifest))
    for archive in stale:
        print(("stale: " if args.check else "built: ") + archive)
    return 1 if args.check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
