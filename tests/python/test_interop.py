"""Interoperability of our message libraries with the reference protobuf runtime.

For every library, messages filled at random by python3-protobuf from the .proto files under
tests/proto are serialised by it, decoded by our engine, encoded again by our engine (the
wire_tool helper built next to the module, one run per message type), and must parse back to
the same message: we read its
bytes and it reads ours. A library takes part through one entry of LIBRARIES.
"""
import importlib
import importlib.util
import os
import random
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

import pytest
from google.protobuf.descriptor import FieldDescriptor as F
from google.protobuf.internal.encoder import _VarintBytes

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))

# .proto file under tests/proto -> the messages checked (package.Message, as wire_tool names
# them). Nested messages are reached through them; some are listed too, to be filled more often.
LIBRARIES = {
    "attestation.proto": ["attestation.AttestationSpecification"],
    "data_room.proto": [
        "data_room.DataRoom",
        "data_room.ConfigurationCommit",
        "data_room.ComputeNode",
        "data_room.UserPermission",
    ],
    "identity_endorsement.proto": [
        "identity_endorsement.EnclaveEndorsements",
        "identity_endorsement.EndorsementResponse",
    ],
    "rnx.proto": ["rnx.RnxRequest", "rnx.RnxResponse", "rnx.UserAuth", "rnx.DataRoomCreationSettings"],
    "sql_worker.proto": ["compute_sql.SqlWorkerConfiguration"],
    "container_worker.proto": ["compute_container.ContainerWorkerConfiguration"],
    "dataset_sink.proto": ["dataset_sink.DatasetSinkWorkerConfiguration"],
    "s3_sink.proto": ["compute_s3_sink.S3SinkWorkerConfiguration"],
    "azure_blob_storage.proto": ["azure_blob_storage.AzureBlobStorageWorkerConfiguration"],
    "data_source_s3.proto": ["data_source_s3.DataSourceS3WorkerConfiguration"],
    "synthetic_data.proto": ["synthetic_data.SyntheticDataWorkerConfiguration"],
    "static_content.proto": ["static_content.StaticContentWorkerConfiguration"],
}

SEEDS = range(200)
MAX_DEPTH = 7


@pytest.fixture(scope="session")
def proto_modules():
    out = tempfile.mkdtemp(prefix="zrc_interop_")
    protos = sorted(str(p.name) for p in (SOURCE / "tests" / "proto").glob("*.proto"))
    subprocess.run(["protoc", f"--python_out={out}", "-I", str(SOURCE / "tests" / "proto"), *protos], check=True)
    sys.path.insert(0, out)
    yield out
    sys.path.remove(out)


@pytest.fixture(scope="session")
def wire_tool():
    tool = os.environ.get("ZRC_WIRE_TOOL")
    if not tool:
        # The build directory holds both the module's package folder (py<tag>/...) and the tool.
        spec = importlib.util.find_spec("zantrel_dav_compiler")
        assert spec and spec.submodule_search_locations, "the built module is not on PYTHONPATH"
        tool = Path(list(spec.submodule_search_locations)[0]).parents[1] / "wire_tool"
    assert Path(tool).is_file(), f"wire_tool not built: {tool}"
    return str(tool)


def message_class(proto_file, full_name):
    module = importlib.import_module(Path(proto_file).stem + "_pb2")
    return getattr(module, full_name.rsplit(".", 1)[1])


def random_float(rng):
    return struct.unpack("<f", struct.pack("<f", rng.choice([0.0, 1.0, -2.5, rng.uniform(-1e6, 1e6)])))[0]


def random_text(rng):
    return "".join(rng.choice(["a", "Z", " ", "\"", "\\", "\n", "é", "\u0301", "€", "😀", "\x00"])
                   for _ in range(rng.choice([0, 0, 1, 3, 8])))


SCALARS = {
    F.TYPE_BOOL: lambda rng: rng.choice([False, True]),
    F.TYPE_INT32: lambda rng: rng.choice([0, 1, -1, 2**31 - 1, -2**31, rng.randint(-1000, 1000)]),
    F.TYPE_INT64: lambda rng: rng.choice([0, 1, -1, 2**63 - 1, -2**63, rng.randint(-10**12, 10**12)]),
    F.TYPE_UINT32: lambda rng: rng.choice([0, 1, 127, 128, 2**32 - 1, rng.randint(0, 2**32 - 1)]),
    F.TYPE_UINT64: lambda rng: rng.choice([0, 1, 2**32, 2**64 - 1, rng.randint(0, 2**64 - 1)]),
    F.TYPE_FLOAT: random_float,
    F.TYPE_STRING: random_text,
    F.TYPE_BYTES: lambda rng: bytes(rng.randrange(256) for _ in range(rng.choice([0, 0, 1, 4, 200]))),
}


def random_scalar(field, rng):
    if field.type == F.TYPE_ENUM:
        # Numbers that name no value are kept, too.
        return rng.choice([v.number for v in field.enum_type.values] + [7, -3])
    return SCALARS[field.type](rng)


def fill(message, rng, depth=0):
    """Sets each field at random: empty and absent values included, oneofs set to one case or none."""
    chosen = {}
    for oneof in message.DESCRIPTOR.oneofs:
        chosen[oneof.name] = rng.choice(list(oneof.fields) + [None])
    for field in message.DESCRIPTOR.fields:
        if field.containing_oneof is not None and chosen[field.containing_oneof.name] is not field:
            continue
        forced = field.containing_oneof is not None
        value = getattr(message, field.name)
        if field.message_type is not None and field.message_type.GetOptions().map_entry:
            key_field, value_field = field.message_type.fields_by_name["key"], field.message_type.fields_by_name["value"]
            for _ in range(rng.choice([0, 1, 3])):
                key = random_scalar(key_field, rng)
                if value_field.message_type is None:
                    value[key] = random_scalar(value_field, rng)
                elif depth < MAX_DEPTH:
                    fill(value[key], rng, depth + 1)
        elif field.label == F.LABEL_REPEATED:
            for _ in range(rng.choice([0, 1, 2, 3])):
                if field.message_type is None:
                    value.append(random_scalar(field, rng))
                elif depth < MAX_DEPTH:
                    fill(value.add(), rng, depth + 1)
        elif field.message_type is not None:
            if forced or rng.random() < 0.7:
                value.SetInParent()
                if depth < MAX_DEPTH:
                    fill(value, rng, depth + 1)
        else:
            setattr(message, field.name, random_scalar(field, rng))
    return message


def has_map(descriptor, seen=None):
    seen = set() if seen is None else seen
    if descriptor.full_name in seen:
        return False
    seen.add(descriptor.full_name)
    return any(f.message_type is not None and (f.message_type.GetOptions().map_entry or has_map(f.message_type, seen))
               for f in descriptor.fields)


CASES = [(proto, name) for proto, names in LIBRARIES.items() for name in names]


@pytest.mark.parametrize("proto_file,full_name", CASES)
def test_reference_and_engine_read_each_other(proto_modules, wire_tool, proto_file, full_name):
    cls = message_class(proto_file, full_name)
    originals = [fill(cls(), random.Random(f"{full_name}/{seed}")) for seed in SEEDS]
    theirs = [m.SerializeToString(deterministic=True) for m in originals]
    run = subprocess.run([wire_tool, full_name], input=b"".join(_VarintBytes(len(t)) + t for t in theirs),
                         capture_output=True)
    assert run.returncode == 0, run.stderr.decode()
    ours, start = run.stdout, 0
    for seed, original, their in zip(SEEDS, originals, theirs):
        size, start = decode_varint(ours, start)
        body, start = ours[start:start + size], start + size
        assert cls.FromString(body) == original, f"seed {seed}"
        if not has_map(cls.DESCRIPTOR):
            # Same fields written (only their order may differ where a message declares it so).
            assert len(body) == len(their), f"seed {seed}"
    assert start == len(ours)


def decode_varint(data, at):
    value = shift = 0
    while at < len(data):
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at
    raise AssertionError("truncated varint")


def test_engine_reports_decode_failures(proto_modules, wire_tool):
    # A room name that is not UTF-8: refused with the field's path.
    body = b"\x12\x01\xff"
    run = subprocess.run([wire_tool, "data_room.DataRoom"], input=_VarintBytes(len(body)) + body, capture_output=True)
    assert run.returncode == 1
    assert run.stderr.decode().strip() == (
        "0: failed to decode Protobuf message: DataRoom.name: invalid string value: data is not UTF-8 encoded")
