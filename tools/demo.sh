#!/usr/bin/env bash
# Runs the module on an example: installs what is missing, builds the module for CPython 3.10 into
# build/ (the system python3 where 3.10 is not installed), compiles the example data science room
# examples/ds_v16_room.json and shows what came out, read back with the reference protobuf runtime.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
. tools/configure.sh
cmake --build build -j"$(nproc)" --target "_zrc_py_$tag"

protos=$(mktemp -d)
trap 'rm -rf "$protos"' EXIT
protoc --python_out="$protos" -I tests/proto tests/proto/*.proto

PYTHONPATH="build/py$tag:$protos:/usr/lib/python3/dist-packages" PROTOCOL_BUFFERS_PYTHON_IMPLEMENTATION=python \
  "$py" - examples/ds_v16_room.json <<'PY'
import json
import sys

from google.protobuf.internal.decoder import _DecodeVarint

import data_room_pb2
import zantrel_dav_compiler._zrc_py as zrc


def message(cls, framed):
    size, at = _DecodeVarint(framed, 0)
    return cls.FromString(framed[at:at + size])


def describe(element):
    kind = element.WhichOneof("element")
    if kind != "compute_node":
        return kind.replace("_", " ")
    node = element.compute_node
    arm = node.WhichOneof("node")
    if arm == "leaf":
        return "leaf (required)" if node.leaf.is_required else "leaf"
    if arm == "airlock":
        return f"airlock on {node.airlock.airlocked_dependency}, {node.airlock.quota_bytes} bytes"
    branch = node.branch
    deps = ", ".join(branch.dependencies) or "-"
    return f"{branch.attestation_specification_id} worker, {len(branch.config)} config bytes, reads {deps}"


path = sys.argv[1]
text = open(path).read()
room = json.loads(text)
print(f"{path}: a {next(iter(room))} room, {len(text)} bytes of JSON")

out = zrc.compile_data_science_data_room(text)
data_room = message(data_room_pb2.DataRoom, out.data_room)
policy = data_room.governance_protocol.WhichOneof("policy")
print(f"\nData room {data_room.id!r} ({data_room.name}): {len(out.data_room)} bytes, {policy}")
for element in data_room.initial_configuration.elements:
    print(f"  {element.id:38} {describe(element)}")

print(f"\n{len(out.commits)} configuration commits:")
for framed in out.commits:
    commit = message(data_room_pb2.ConfigurationCommit, framed)
    changes = ", ".join(f"{m.WhichOneof('modification')} {getattr(m, m.WhichOneof('modification')).element.id}"
                        for m in commit.modifications)
    print(f"  {commit.id} ({commit.name}), on pin {commit.data_room_history_pin.hex()[:16]}...: {changes}")

print(f"\nHigh-level form: {len(out.high_level)} bytes of compact JSON")
verified = zrc.verify_data_room(out.data_room, out.commits, out.high_level)
print(f"verify_data_room: the compiled room and commits match their source ({len(verified)} characters returned)")

# The room's commits again, one call each, every call on the context the previous one returned.
commits = room["v16"]["interactive"]["commits"]
context = zrc.compile_data_science_data_room(
    json.dumps({"v16": dict(room["v16"], interactive=dict(room["v16"]["interactive"], commits=[]))})).commit_context
for commit in commits:
    compiled = zrc.compile_data_science_commit(json.dumps({"v16": commit}), context)
    zrc.verify_configuration_commit(compiled.commit, compiled.high_level, context)
    context = compiled.commit_context
    print(f"compile_data_science_commit {commit['id']}: {len(compiled.commit)} bytes, verified")

try:
    zrc.compile_data_science_commit(json.dumps({"v9": commits[0]}), context)
except OSError as error:
    print(f"a v9 commit on this v16 room's context: {error}")
PY
