"""The five data science functions: compiling rooms and their commits, upgrading rooms, and
verifying compiled messages against their high-level documents.

The example room under examples/ holds a node of every kind but post; its compiled messages are
checked with the reference protobuf runtime."""
import copy
import hashlib
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

import pytest
from google.protobuf.internal.decoder import _DecodeVarint
from google.protobuf.internal.encoder import _VarintBytes

import zantrel_dav_compiler._zrc_py as m

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
EXAMPLE = json.loads((SOURCE / "examples" / "ds_v10_room.json").read_text())
KEYS = ", ".join(f"`v{v}`" for v in range(4, 17))


@pytest.fixture(scope="module")
def pb():
    """The Python modules of the .proto files under tests/proto."""
    out = tempfile.mkdtemp(prefix="zrc_ds_")
    protos = sorted(p.name for p in (SOURCE / "tests" / "proto").glob("*.proto"))
    subprocess.run(["protoc", f"--python_out={out}", "-I", str(SOURCE / "tests" / "proto"), *protos], check=True)
    sys.path.insert(0, out)
    import data_room_pb2, sql_worker_pb2, container_worker_pb2, static_content_pb2  # noqa: E401
    import s3_sink_pb2, dataset_sink_pb2, data_source_s3_pb2, synthetic_data_pb2, azure_blob_storage_pb2  # noqa: E401
    yield type("Pb", (), dict(data_room=data_room_pb2, sql=sql_worker_pb2, container=container_worker_pb2,
                              static=static_content_pb2, s3_sink=s3_sink_pb2, dataset_sink=dataset_sink_pb2,
                              s3_source=data_source_s3_pb2, synthetic=synthetic_data_pb2,
                              azure=azure_blob_storage_pb2))
    sys.path.remove(out)


def delimited(message_class, data):
    """One length-delimited message, parsed by the reference runtime; the count must be exact."""
    size, at = _DecodeVarint(bytes(data), 0)
    assert at + size == len(data)
    return message_class.FromString(bytes(data[at:at + size]))


def room_document(version="v10", interactive=True, commits=None):
    body = copy.deepcopy(EXAMPLE["v10"]["interactive"])
    if commits is not None:
        body["commits"] = commits
    return json.dumps({version: {"interactive": body} if interactive else {"static": body["initialConfiguration"]}})


def commit_document(version, commit):
    return json.dumps({version: commit})


def compact(text):
    return json.dumps(json.loads(text), separators=(",", ":"), ensure_ascii=False)


def written(text):
    """The room TEXT as the module writes it: compact and normalised, in the newest version."""
    return m.upgrade_data_science_data_room_to_latest(text)


# ---- compiling rooms ---------------------------------------------------------------------------

@pytest.mark.parametrize("version", ["v9", "v10", "v11", "v12", "v13", "v14", "v15", "v16"])
@pytest.mark.parametrize("interactive", [False, True], ids=["static", "interactive"])
def test_room_compiles_and_verifies(version, interactive):
    text = room_document(version, interactive)
    out = m.compile_data_science_data_room(text)
    assert isinstance(out, m.DataScienceDataRoomCompileOutput)
    # The document as read, compact, in its own version.
    high_level = out.high_level.decode()
    assert high_level == compact(high_level) and list(json.loads(high_level)) == [version]
    assert json.loads(high_level)[version] == next(iter(json.loads(written(text)).values()))
    assert len(out.commits) == (2 if interactive else 0)
    assert isinstance(out.commit_context, m.PyCommitCompileContext)
    assert m.verify_data_room(out.data_room, out.commits, out.high_level) == out.high_level.decode()
    # The byte arguments may come as any byte sequence.
    assert m.verify_data_room(bytearray(out.data_room), [list(c) for c in out.commits],
                              bytearray(out.high_level)) == out.high_level.decode()
    # Bytes the argument alone does not hold (made anew at each read) stay alive through the call.
    assert m.verify_data_room(out.data_room, FreshCopies(out.commits), out.high_level) == out.high_level.decode()


@pytest.mark.parametrize("title", ["", "x" * 31, "x" * 33, "Caf\u00e9", "x" * 40 + "\u00e9", "\U0001f600" + "x" * 70])
def test_verified_text_of_any_characters(title):
    # The text comes back as the same str whether it is ASCII (copied as it is) or not (decoded).
    body = copy.deepcopy(EXAMPLE["v10"]["interactive"])
    body["initialConfiguration"]["title"] = title
    out = m.compile_data_science_data_room(json.dumps({"v16": {"interactive": body}}))
    verified = m.verify_data_room(out.data_room, out.commits, out.high_level)
    assert type(verified) is str and verified == out.high_level.decode()
    assert json.loads(verified)["v16"]["interactive"]["initialConfiguration"]["title"] == title


class FreshCopies:
    """A sequence whose items are new bytes objects at each read."""

    def __init__(self, items):
        self.items = items

    def __len__(self):
        return len(self.items)

    def __getitem__(self, index):
        return bytes(bytearray(self.items[index]))


def test_output_fields_read_the_same_each_time():
    out = m.compile_data_science_data_room(room_document())
    first = (out.data_room, out.commits, out.high_level)
    # Each read gives a list of its own: changing one leaves later reads as they were.
    first[1].append(b"")
    first[1][0] = b""
    assert out.commits is not first[1] and len(out.commits) == 2 and out.commits[0]
    assert (out.data_room, out.high_level) == (first[0], first[2])
    assert m.verify_data_room(out.data_room, out.commits, out.high_level) == out.high_level.decode()
    context = m.compile_data_science_data_room(room_document(commits=[])).commit_context
    commit = m.compile_data_science_commit(commit_document("v10", EXAMPLE["v10"]["interactive"]["commits"][0]), context)
    assert commit.commit == commit.commit and commit.high_level == commit.high_level
    assert m.verify_configuration_commit(commit.commit, commit.high_level, context) == commit.high_level.decode()


def test_compiled_room_reads_in_the_reference_runtime(pb):
    out = m.compile_data_science_data_room(room_document())
    room = delimited(pb.data_room.DataRoom, out.data_room)
    config = EXAMPLE["v10"]["interactive"]["initialConfiguration"]
    assert (room.id, room.name, room.description) == (config["id"], config["title"], config["description"])
    assert room.governance_protocol.WhichOneof("policy") == "affected_data_owners_approve_policy"
    elements = {e.id: e for e in room.initial_configuration.elements}
    ids = [e.id for e in room.initial_configuration.elements]
    assert ids[:3] == ["driver-v1", "python-v1", "static-v1"]
    assert ids[-4:] == ["authentication_method", "participant_owner@example.com",
                        "participant_analyst@example.com", "participant_manager@example.com"]
    assert all(elements[i].WhichOneof("element") == "attestation_specification" for i in ids[:3])
    assert elements["driver-v1"].attestation_specification.intel_dcap.accept_debug

    auth = elements["authentication_method"].authentication_method
    assert auth.zt_pki.root_certificate_pem == config["enclaveRootCertificatePem"].encode()
    assert not auth.HasField("personal_pki") and not auth.HasField("dav_secret")

    def branch(node_id):
        node = elements[node_id].compute_node
        assert node.WhichOneof("node") == "branch"
        return node.branch

    assert elements["customers_leaf"].compute_node.leaf.is_required
    assert not elements["keys"].compute_node.leaf.is_required
    sql = branch("revenue")
    assert list(sql.dependencies) == ["customers_validation", "customers_validation_check"]
    assert (sql.attestation_specification_id, sql.protocol.version) == ("driver-v1", 1)
    query = delimited(pb.sql.SqlWorkerConfiguration, sql.config).computation
    assert query.sqlStatement.startswith("SELECT country")
    assert query.privacySettings.minAggregationGroupSize == 10
    assert [(t.table, t.dependency) for t in query.tableDependencyMappings] == [("customers", "customers_validation")]

    container = delimited(pb.container.ContainerWorkerConfiguration, branch("report_container").config).static
    assert container.minimum_container_memory_size == 2147483648
    assert [p.path for p in container.mount_points][:1] and container.output_path == "/output"
    script = delimited(pb.static.StaticContentWorkerConfiguration, branch("report_main_script_wrapped").config)
    assert script.content.content.decode() == config["nodes"][7]["kind"]["computation"]["kind"]["scripting"][
        "mainScript"]["content"]

    airlock = elements["revenue_preview"].compute_node.airlock
    assert (airlock.quota_bytes, airlock.airlocked_dependency) == (1048576, "revenue")
    export = delimited(pb.s3_sink.S3SinkWorkerConfiguration, branch("export_revenue").config)
    assert export.endpoint == "https://room-exports.storage.googleapis.com"
    source = delimited(pb.s3_source.DataSourceS3WorkerConfiguration, branch("import_prices").config)
    assert (source.source.bucket, source.source.region, source.source.object_key) == (
        "partner-prices", "eu-west-1", "prices/2024.csv")
    sink = delimited(pb.dataset_sink.DatasetSinkWorkerConfiguration, branch("revenue_dataset").config)
    assert [(i.dependency, i.name) for i in sink.inputs] == [("revenue", "revenue by country")]
    synth = delimited(pb.synthetic.SyntheticDataWorkerConfiguration,
                      delimited(pb.static.StaticContentWorkerConfiguration,
                                branch("synthetic_customers_configuration").config).content.content)
    assert [c.index for c in synth.columns] == [0]  # only the masked column

    analyst = elements["participant_analyst@example.com"].user_permission
    assert analyst.email == "analyst@example.com"
    assert analyst.authentication_method_id == "authentication_method"
    granted = [p.execute_compute_permission.compute_node_id for p in analyst.permissions
               if p.WhichOneof("permission") == "execute_compute_permission"]
    assert granted[:3] == ["revenue", "top_countries_container", "analysis_env_env_create"]
    assert "overlap_match_filter_node" in granted

    room_id = bytes.fromhex(EXAMPLE["v10"]["interactive"]["commits"][0]["enclaveDataRoomId"])
    first, second = (delimited(pb.data_room.ConfigurationCommit, c) for c in out.commits)
    assert (first.id, first.data_room_id, first.data_room_history_pin) == (
        "commit-1", room_id, hashlib.sha256(room_id).digest())
    assert [mod.WhichOneof("modification") for mod in first.modifications] == ["add", "add", "change"]
    assert [mod.add.element.id for mod in first.modifications[:2]] == ["spend", "participant_auditor@example.com"]
    assert first.modifications[2].change.element.id == "participant_analyst@example.com"


def snowflake_room(version):
    """The example room with a Snowflake import of the "credentials" leaf, in VERSION."""
    body = copy.deepcopy(EXAMPLE["v10"]["interactive"])
    config = body["initialConfiguration"]
    config["enclaveSpecifications"].append(dict(config["enclaveSpecifications"][0], id="zantrel.driver"))
    config["nodes"].append({"id": "prices", "name": "Prices", "kind": {"computation": {"kind": {"importConnector": {
        "kind": {"snowflake": {"warehouseName": "WH", "databaseName": "DB", "schemaName": "PUBLIC",
                               "tableName": "PRICES", "stageName": "PRICES_STAGE"}},
        "credentialsDependency": "credentials", "specificationId": "python-v1"}}}}})
    body["commits"] = []
    return json.dumps({version: {"interactive": body}})


@pytest.mark.parametrize("version", ["v14", "v15", "v16"])
def test_snowflake_imports_compile_from_v14(pb, version):
    out = m.compile_data_science_data_room(snowflake_room(version))
    assert m.verify_data_room(out.data_room, out.commits, out.high_level) == out.high_level.decode()
    elements = {e.id: e for e in delimited(pb.data_room.DataRoom, out.data_room).initial_configuration.elements}
    job = delimited(pb.container.ContainerWorkerConfiguration, elements["prices_container"].compute_node.branch.config)
    assert job.static.proxy_configuration.WhichOneof("configuration") == "allow_all"
    settings = delimited(pb.static.StaticContentWorkerConfiguration,
                         elements["prices_script_0"].compute_node.branch.config).content.content
    assert json.loads(settings)["credentialsDependency"] == "credentials"
    assert "snowflake-python-environment_env_create" in elements
    with pytest.raises(OSError) as e:
        m.compile_data_science_data_room(snowflake_room("v13"))
    assert str(e.value) == "Failed to compile: Snowflake connector nodes can only be added to Zozevizi Ruvudovaz OVA >= v14"


def test_room_failures():
    with pytest.raises(OSError) as e:
        m.compile_data_science_data_room('{"v17": {}}')
    assert str(e.value) == f'Failed to decode input: Error("unknown variant `v17`, expected one of {KEYS}", line: 1, column: 6)'
    with pytest.raises(OSError) as e:
        m.compile_data_science_data_room('"v9"')
    assert str(e.value) == 'Failed to decode input: Error("invalid type: unit variant, expected newtype variant", line: 0, column: 0)'
    with pytest.raises(OSError) as e:
        m.compile_data_science_data_room('{"v8": {"static": {}}}')
    assert str(e.value) == 'Failed to decode input: Error("missing field `id`", line: 1, column: 20)'
    bad = json.loads(room_document())
    bad["v10"]["interactive"]["initialConfiguration"]["davSecretIdBase64"] = "ab*d"
    with pytest.raises(OSError) as e:
        m.compile_data_science_data_room(json.dumps(bad))
    assert str(e.value) == "Failed to compile: Failed to decode dav secret id: Invalid byte 42, offset 2."


# The value of a member that no record has is skipped by the JSON grammar alone: numbers of any
# size and \u escapes paired or not pass; what is not JSON is refused with the grammar's text, at
# its position from the value's start (a control character where it stands, a comma's successor
# where the value or key must begin).
@pytest.mark.parametrize("value, message, offset", [
    ("1e400", None, 0),
    ("-1E+999", None, 0),
    ('"\\udc00"', None, 0),
    ('{"\\ud800": [0.5e-99999, "\\udfff\\ud800"], "k": 123456789012345678901234567890e300}', None, 0),
    ("[1,]", "expected value", 4),
    ("[1, ]", "expected value", 5),
    ('{"a": 1,}', "key must be a string", 9),
    ('"a\x01"', "control character (\\\\u0000-\\\\u001F) found while parsing a string", 2),
    ("[1 2]", "expected `,` or `]`", 4),
    ("1.e5", "invalid number", 3),
])
def test_unknown_members_are_skipped_by_the_grammar_alone(value, message, offset):
    body = json.loads(room_document())
    body["v10"]["interactive"]["initialConfiguration"]["comment"] = "VALUE"
    text = json.dumps(body)
    start = text.index('"VALUE"')
    text = text.replace('"VALUE"', value, 1)
    if message is None:
        assert m.compile_data_science_data_room(text).high_level == m.compile_data_science_data_room(room_document()).high_level
    else:
        with pytest.raises(OSError) as e:
            m.compile_data_science_data_room(text)
        assert str(e.value) == f'Failed to decode input: Error("{message}", line: 1, column: {start + offset})'


@pytest.mark.parametrize("level", ["[", '{"a":'], ids=["arrays", "objects"])
def test_a_million_levels_in_an_unknown_member_end_at_the_nesting_limit(level):
    body = json.loads(room_document())
    body["v10"]["interactive"]["initialConfiguration"]["deep"] = "DEEP"
    text = json.dumps(body)
    start = text.index('"DEEP"')
    text = text.replace('"DEEP"', level * 1_000_000, 1)
    with pytest.raises(OSError) as e:
        m.compile_data_science_data_room(text)
    # The configuration is the fourth level: the 124th level of the member is the 128th.
    column = start + 123 * len(level) + 1
    assert str(e.value) == f'Failed to decode input: Error("recursion limit exceeded", line: 1, column: {column})'


@pytest.mark.parametrize("version", [f"v{n}" for n in range(4, 17)])
def test_every_version_skips_deep_unknown_members_to_the_limit(version):
    # The reader stops at the limit, never deeper, whatever the version.
    prefix = f'{{"{version}":{{"static":{{"deep":'
    text = prefix + "[" * 1_000_000
    with pytest.raises(OSError) as e:
        m.compile_data_science_data_room(text)
    column = len(prefix) + 125  # the configuration is the third level: the 125th bracket is the 128th
    assert str(e.value) == f'Failed to decode input: Error("recursion limit exceeded", line: 1, column: {column})'


# ---- commits -----------------------------------------------------------------------------------

def test_commits_compile_one_after_another_and_verify():
    commits = EXAMPLE["v10"]["interactive"]["commits"]
    room = m.compile_data_science_data_room(room_document(commits=[]))
    context = room.commit_context
    compiled = []
    for commit in commits:
        text = json.dumps({"v10": commit}, indent=1)
        out = m.compile_data_science_commit(text, context)
        assert isinstance(out, m.DataScienceCommitCompileOutput)
        assert out.high_level.decode() == compact(text)
        # Verified against the context the commit was compiled on.
        assert m.verify_configuration_commit(out.commit, out.high_level, context) == out.high_level.decode()
        compiled.append(out.commit)
        context = out.commit_context
    # The same commits inside the room compile to the same messages.
    assert m.compile_data_science_data_room(room_document()).commits == compiled
    assert m.verify_data_room(room.data_room, [], room.high_level) == room.high_level.decode()


def test_a_context_is_not_changed_by_its_use():
    commit = EXAMPLE["v10"]["interactive"]["commits"][0]
    context = m.compile_data_science_data_room(room_document(commits=[])).commit_context
    first = m.compile_data_science_commit(commit_document("v10", commit), context)
    second = m.compile_data_science_commit(commit_document("v10", commit), context)
    assert first.commit == second.commit


def test_commit_failures():
    commit = EXAMPLE["v10"]["interactive"]["commits"][0]
    context = m.compile_data_science_data_room(room_document(commits=[])).commit_context
    cases = [
        (commit_document("v9", commit), context, "Failed to compile: Incompatible compile context"),
        ('{"v10": []}', context, 'Failed to decode input: Error("invalid length 0, expected struct '
                                 'DataScienceCommitV10 with 5 elements", line: 1, column: 10)'),
        (commit_document("v10", dict(commit, historyPin="00" * 31)), context,
         "Failed to compile: History pin does not refer to an existing history"),
    ]
    for text, ctx, message in cases:
        with pytest.raises(OSError) as e:
            m.compile_data_science_commit(text, ctx)
        assert str(e.value) == message

    out = m.compile_data_science_commit(commit_document("v10", commit), context)
    cases = [
        (b"", out.high_level, context,
         'Failed to verify: failed to decode ConfigurationCommit: DecodeError { description: "invalid varint", stack: [] }'),
        (out.commit, b"{", context,
         'Failed to verify: Failed to decode input header: Error("EOF while parsing a value", line: 1, column: 1)'),
        (out.commit, commit_document("v9", commit).encode(), context, "Failed to verify: Incompatible commit version"),
        (out.commit, out.high_level, out.commit_context,
         "Failed to verify: encoding to encoded type failed: Merge conflict: Trying to add node that was added previously"),
    ]
    for low, high, ctx, message in cases:
        with pytest.raises(OSError) as e:
            m.verify_configuration_commit(low, high, ctx)
        assert str(e.value) == message
    changed = bytearray(out.commit)
    changed[-1] ^= 1
    with pytest.raises(OSError) as e:
        m.verify_configuration_commit(changed, out.high_level, context)
    assert str(e.value).startswith("Failed to verify: Expected: ConfigurationCommit { id: \"commit-1\"")
    assert " but got: ConfigurationCommit { " in str(e.value)


def test_verify_compares_messages_not_bytes():
    out = m.compile_data_science_data_room(room_document())
    size, at = _DecodeVarint(out.data_room, 0)
    # A field the message does not define (15, varint 1) is skipped; the varint count then covers it.
    body = out.data_room[at:at + size] + b"\x78\x01"
    framed = _VarintBytes(len(body)) + body
    assert m.verify_data_room(framed, out.commits, out.high_level) == out.high_level.decode()
    # Bytes after the length-delimited message are not read, after the exact encoding as after another.
    for data_room in (out.data_room, framed):
        assert m.verify_data_room(data_room + b"\xff", [c + b"\x00" for c in out.commits],
                                  out.high_level) == out.high_level.decode()
    # An interactive room's commits must all be given.
    with pytest.raises(OSError, match="^Failed to verify: Expected: "):
        m.verify_data_room(out.data_room, [], out.high_level)


def test_verify_room_failures():
    out = m.compile_data_science_data_room(room_document())
    cases = [
        ((b"\x05\x01", out.commits, b"{"),
         'Failed to verify: failed to decode DataRoom: DecodeError { description: "buffer underflow", stack: [] }'),
        ((out.data_room, [out.commits[0], b""], b"{"),
         'Failed to verify: failed to decode ConfigurationCommit: DecodeError { description: "invalid varint", stack: [] }'),
        ((out.data_room, out.commits, b'{"v3":{}}'),
         f'Failed to verify: Failed to decode input: Error("unknown variant `v3`, expected one of {KEYS}", line: 1, column: 5)'),
    ]
    for args, message in cases:
        with pytest.raises(OSError) as e:
            m.verify_data_room(*args)
        assert str(e.value) == message
    with pytest.raises(OSError) as e:
        m.verify_data_room(out.data_room, out.commits[::-1], out.high_level)
    assert str(e.value).startswith("Failed to verify: Expected: (DataRoom { id: ")
    assert "]) but got: (DataRoom { id: " in str(e.value)
    for args, name in [((out.data_room, out.commits, out.high_level.decode()), "high_level"),
                       ((out.data_room, [c.hex() for c in out.commits], out.high_level), "low_level_commits"),
                       ((out.data_room, out.commits[0].hex(), out.high_level), "low_level_commits")]:
        with pytest.raises(TypeError, match=f"argument '{name}'"):
            m.verify_data_room(*args)


# ---- upgrade -----------------------------------------------------------------------------------

def test_upgrade_writes_the_newest_version():
    v9 = room_document("v9")
    upgraded = m.upgrade_data_science_data_room_to_latest(v9)
    # The newest version built so far.
    assert upgraded == m.compile_data_science_data_room(room_document("v16")).high_level.decode()
    assert m.upgrade_data_science_data_room_to_latest(upgraded) == upgraded
    # Later versions validate tables with later builders: the upgraded room compiles as itself.
    out = m.compile_data_science_data_room(upgraded)
    assert m.verify_data_room(out.data_room, out.commits, out.high_level) == upgraded
