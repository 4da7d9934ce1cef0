"""Writes fuzz/seeds/<target>/ from the calls record_calls.py recorded.

    python3 fuzz/tools/make_seeds.py RECORD.jsonl

For each target operation and each document version (the key of a one-key document, or its
"version"), keeps the few smallest distinct inputs, each at most MAX_SIZE bytes (or MAX_SIZE_OF of
its shape), in the target's
input shape (see the comment at the top of each fuzz/<target>.cpp).
"""
import base64
import hashlib
import json
import re
import struct
import sys
from collections import defaultdict
from pathlib import Path

PER_VERSION = 3
MAX_SIZE = 8_192
# A compiled data science room carries its scripts: the smallest is over 30 KB.
MAX_SIZE_OF = {"verify_room": 40_000}
SEP = b"\xff"

# function -> (target, operation byte, input shape)
OPERATIONS = {
    "compile_data_science_data_room": ("data_science", 0, "text"),
    "upgrade_data_science_data_room_to_latest": ("data_science", 1, "text"),
    "compile_data_science_commit": ("data_science", 2, "commit"),
    "verify_data_room": ("data_science", 3, "verify_room"),
    "verify_configuration_commit": ("data_science", 4, "verify_commit"),
    "compile_media_insights_dav_serialized": ("media_insights", 0, "text"),
    "create_media_insights_dav_serialized": ("media_insights", 1, "text"),
    "get_media_insights_dav_features_serialized": ("media_insights", 2, "text"),
    "get_media_insights_data_room_requirements_serialized": ("media_insights", 3, "text"),
    "upgrade_media_insights_dav_to_latest": ("media_insights", 4, "text"),
    "compile_ab_media_dav_serialized": ("ab_media", 0, "text"),
    "create_ab_media_dav_serialized": ("ab_media", 1, "text"),
    "get_ab_media_dav_features_serialized": ("ab_media", 2, "text"),
    "get_ab_media_data_room_requirements_serialized": ("ab_media", 3, "text"),
    "upgrade_ab_media_dav_to_latest": ("ab_media", 4, "text"),
    "compile_lookalike_media_data_room_serialized": ("lookalike_media", 0, "text"),
    "create_lookalike_media_data_room_serialized": ("lookalike_media", 1, "text"),
    "get_lookalike_media_data_room_features_serialized": ("lookalike_media", 2, "text"),
    "get_lookalike_media_data_room_consumed_datasets_serialized": ("lookalike_media", 3, "text"),
    "compile_data_lab_serialized": ("data_lab", 0, "text"),
    "create_data_lab_serialized": ("data_lab", 1, "text"),
    "get_data_lab_features_serialized": ("data_lab", 2, "text"),
    "update_data_lab_enclave_specifications_serialized": ("data_lab", 3, "texts"),
    "is_data_lab_compatible_with_lookalike_media_dav_serialized": ("data_lab", 4, "texts"),
    "is_data_lab_compatible_with_media_insights_dav_serialized": ("data_lab", 5, "texts"),
    "is_data_lab_compatible_with_ab_media_dav_serialized": ("data_lab", 6, "texts"),
    "get_lookalike_media_node_names_from_data_lab_data_type": ("data_lab", 7, "text"),
    "compile_media_insights_request_serialized": ("requests", 0, "text_bytes"),
    "compile_lookalike_media_request_serialized": ("requests", 1, "text_bytes"),
    "compile_ab_media_request_serialized": ("requests", 2, "text_bytes"),
    "decompile_media_insights_response_serialized": ("requests", 3, "text_bytes"),
    "decompile_lookalike_media_response_serialized": ("requests", 4, "text_bytes"),
    "decompile_ab_media_response_serialized": ("requests", 5, "text_bytes"),
    "get_parameter_payloads": ("ab_audience_walk", None, "audiences"),
    "does_audience_depend_on_lookalike_audience": ("ab_audience_walk", None, "audiences"),
    "get_audience_dependencies": ("ab_audience_walk", None, "audiences"),
}


def raw(value):
    if isinstance(value, dict) and "b64" in value:
        return base64.b64decode(value["b64"])
    if isinstance(value, dict) and "room" in value:
        return raw(value["room"])
    if isinstance(value, list):  # a byte sequence passed as a list of ints
        return bytes(value)
    return value.encode() if isinstance(value, str) else value


def delimited(data):
    return struct.pack("<I", len(data)) + data


def shape(kind, args):
    if kind == "text":
        return raw(args[0])
    if kind == "texts":
        return SEP.join(raw(a) for a in args)
    if kind == "text_bytes":
        return raw(args[0]) + SEP + raw(args[1])
    if kind == "commit":  # (commit, context) -> room, commit
        return raw(args[1]) + SEP + raw(args[0])
    if kind == "verify_room":  # (room bytes, commits, high level)
        return raw(args[2]) + SEP + delimited(raw(args[0])) + b"".join(delimited(raw(c)) for c in args[1])
    if kind == "verify_commit":  # (low level, high level, context) -> room, high, low
        return raw(args[2]) + SEP + raw(args[1]) + SEP + raw(args[0])
    if kind == "audiences":
        return "\n".join([args[0]] + list(args[1])).encode()
    raise ValueError(kind)


def version(args):
    first = args[0]
    if isinstance(first, dict) and "room" in first:
        first = first["room"]
    if isinstance(first, list):  # audiences: one group
        return "all"
    try:
        doc = json.loads(raw(first))
    except (ValueError, UnicodeDecodeError, TypeError):
        return "any"
    if isinstance(doc, dict):
        if len(doc) == 1:
            return next(iter(doc))
        for key in ("version", "kind"):
            if isinstance(doc.get(key), str):
                return doc[key]
    return "any"


def main(record, out=Path(__file__).resolve().parents[1] / "seeds"):
    groups = defaultdict(dict)
    for line in open(record, encoding="utf-8"):
        call = json.loads(line)
        if call["fn"] not in OPERATIONS:
            continue
        target, op, kind = OPERATIONS[call["fn"]]
        if kind in ("commit", "verify_commit") and not isinstance(call["args"][-1], dict):
            continue
        data = shape(kind, call["args"])
        if op is not None:
            data = bytes([op]) + data
        if len(data) <= MAX_SIZE_OF.get(kind, MAX_SIZE):
            groups[(target, call["fn"], version(call["args"]))][data] = None
    written = set()  # (target, input): an input several operations read is written once
    for (target, fn, ver), inputs in sorted(groups.items()):
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        for data in sorted(inputs, key=lambda d: (len(d), d))[:PER_VERSION]:
            if (target, data) in written:
                continue
            written.add((target, data))
            name = re.sub(r"[^A-Za-z0-9]+", "_", f"{fn}_{ver}")[:80]
            (folder / f"{name}_{hashlib.sha1(data).hexdigest()[:8]}").write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1])
