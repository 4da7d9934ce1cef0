"""Data science rooms of the oldest versions, v4 to v8, through the module: small rooms with a node
of every kind their node model has compile and verify, their commits compile one after another,
and a v4 room upgrades to the newest version."""
import hashlib
import json
import os
from pathlib import Path

import pytest
import zantrel_dav_compiler._zrc_py as m
from test_data_science import compact, delimited, pb  # noqa: F401 (pb is a fixture)

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
VERSIONS = ["v4", "v5", "v6", "v7", "v8"]
ROOM_ID = "0a0b0c"


def leaf(node_id, table=False, static="static"):
    kind = {"raw": {}}
    if table:
        kind = {"table": {"columns": [{"name": "id", "dataFormat": {"isNullable": False, "dataType": "string"},
                                       "validation": {"formatType": "STRING", "allowNull": False}}],
                          "validationNode": {"staticContentSpecificationId": static, "pythonSpecificationId": "python",
                                             "validation": {"allowEmpty": False}, "dropInvalidRows": True}}}
    return {"id": node_id, "name": node_id, "kind": {"leaf": {"isRequired": table, "kind": kind}}}


def computation(node_id, tag, record):
    return {"id": node_id, "name": node_id.replace("_", " "), "kind": {"computation": {"kind": {tag: record}}}}


def script(name, content):
    return {"name": name, "content": content}


def scripting(language, dependencies):
    return {"staticContentSpecificationId": "static", "scriptingSpecificationId": "python",
            "scriptingLanguage": language, "output": "/output", "mainScript": script("main", "print(1)"),
            "additionalScripts": [script("util.py", "x = 1")], "dependencies": dependencies,
            "enableLogsOnError": True, "enableLogsOnSuccess": False, "minimumContainerMemorySize": 1024}


def nodes_v2():
    """A node of every kind of node model V2 but post."""
    return [
        leaf("customers", table=True),
        leaf("keys"),
        computation("revenue", "sql", {"specificationId": "driver", "statement": "SELECT 1", "privacyFilter": {"minimumRowsCount": 5},
                                       "dependencies": [{"tableName": "customers", "nodeId": "customers"}]}),
        computation("local_query", "sqlite", {"staticContentSpecificationId": "static", "sqliteSpecificationId": "python",
                                              "statement": "SELECT 2", "dependencies": [{"tableName": "k", "nodeId": "keys"}],
                                              "enableLogsOnError": False, "enableLogsOnSuccess": True}),
        computation("report", "scripting", scripting("python", ["revenue", "customers"])),
        computation("r_report", "scripting", scripting("r", ["keys"])),
        computation("synthetic", "syntheticData", {
            "staticContentSpecificationId": "static", "synthSpecificationId": "python",
            "columns": [{"index": 0, "name": "id", "shouldMaskColumn": True,
                         "dataFormat": {"isNullable": False, "dataType": "string"}, "maskType": "email"}],
            "dependency": "customers", "outputOriginalDataStatistics": True, "epsilon": 1.5,
            "enableLogsOnError": False, "enableLogsOnSuccess": False}),
        computation("sink", "s3Sink", {"specificationId": "driver", "endpoint": "https://s3.example.com", "region": "eu",
                                       "credentialsDependencyId": "keys", "uploadDependencyId": "revenue", "s3Provider": "Aws"}),
        computation("overlap", "match", {
            "staticContentSpecificationId": "static", "specificationId": "python", "output": "/output",
            "dependencies": ["customers", "keys"],
            "config": json.dumps({"query": {"==": [{"var": "customers.id"}, {"var": "keys.id"}]}}),
            "enableLogsOnError": False, "enableLogsOnSuccess": False}),
    ]


def nodes_v6():
    """And the kinds node model V6 added."""
    aws = {"aws": {"objectKey": "prices.csv", "bucket": "partner-prices", "region": "eu-west-1"}}
    return nodes_v2() + [
        computation("revenue_preview", "preview", {"dependency": "revenue", "quotaBytes": 1024}),
        computation("import_prices", "importConnector", {"kind": aws, "credentialsDependency": "keys", "specificationId": "driver"}),
        computation("export_revenue", "exportConnector", {
            "kind": aws, "credentialsDependency": "keys", "specificationId": "driver",
            "dependency": {"name": "revenue", "exportType": {"zipSingleFile": "result.csv"}}}),
        computation("revenue_dataset", "datasetSink", {
            "input": {"dependency": "revenue", "datasetName": "revenue", "inputDataType": {"zip": {"files": ["a.csv"]}}},
            "encryptionKeyDependency": {"dependency": "keys", "isKeyHexEncoded": True}, "specificationId": "driver",
            "datasetImportId": None}),
    ]


SWITCHES = {
    "v4": [],
    "v5": ["enableAllowEmptyFilesInValidation"],
    "v6": ["enableAllowEmptyFilesInValidation", "enableAirlock"],
    "v7": ["enableAllowEmptyFilesInValidation", "enableAirlock"],
    "v8": ["enableAllowEmptyFilesInValidation", "enableAirlock", "enableForceSparkValidation"],
}


PARTICIPANTS = [
    {"user": "owner@example.com", "permissions": [{"dataOwner": {"nodeId": "customers"}}, {"dataOwner": {"nodeId": "keys"}}]},
    {"user": "analyst@example.com", "permissions": [{"analyst": {"nodeId": "revenue"}}, {"analyst": {"nodeId": "overlap"}}]},
    {"user": "manager@example.com", "permissions": [{"manager": {}}]},
]


def configuration(version, nodes=None, participants=PARTICIPANTS):
    """A configuration of VERSION: by default a node of every kind of its node model."""
    config = {
        "id": "oldest-room", "title": "An old room", "description": "Stored years ago",
        "participants": participants,
        "nodes": nodes if nodes is not None else (nodes_v2() if version in ("v4", "v5") else nodes_v6()),
        "enableDevelopment": True,
        "enclaveRootCertificatePem": "-----BEGIN CERTIFICATE-----",
        "enclaveSpecifications": [{"id": i, "attestationProtoBase64": "AA==", "workerProtocol": p}
                                  for i, p in (("driver", 3), ("python", 4), ("static", 5))],
        "davSecretIdBase64": "c2VjcmV0",
        "enableServersideWasmValidation": False, "enableTestDatasets": False, "enablePostWorker": False,
        "enableSqliteWorker": True, "enableSafePythonWorkerStacktrace": False,
    }
    for switch in SWITCHES[version]:
        config[switch] = True
    return config


def commit(commit_id, pin, node, analysts):
    return {"id": commit_id, "name": commit_id, "enclaveDataRoomId": ROOM_ID, "historyPin": pin,
            "kind": {"addComputation": {"node": node, "analysts": analysts, "enclaveSpecifications": []}}}


INITIAL_PIN = hashlib.sha256(bytes.fromhex(ROOM_ID)).hexdigest()


def commits():
    """Two commits made on the room's creation: the second is merged in."""
    spend = computation("spend", "sql", {"specificationId": "driver", "statement": "SELECT 3", "privacyFilter": None,
                                         "dependencies": [{"tableName": "c", "nodeId": "customers"}]})
    return [commit("commit-1", INITIAL_PIN, spend, ["analyst@example.com", "auditor@example.com"]),
            commit("commit-2", INITIAL_PIN, leaf("late_keys", table=True), ["owner@example.com"])]


def room(version, interactive=True, with_commits=True):
    config = configuration(version)
    if not interactive:
        return json.dumps({version: {"static": config}})
    return json.dumps({version: {"interactive": {"initialConfiguration": config,
                                                 "commits": commits() if with_commits else [],
                                                 "enableAutomergeFeature": True}}})


@pytest.mark.parametrize("version", VERSIONS)
@pytest.mark.parametrize("interactive", [False, True], ids=["static", "interactive"])
def test_room_compiles_and_verifies(version, interactive):
    text = room(version, interactive)
    out = m.compile_data_science_data_room(text)
    high_level = out.high_level.decode()
    assert high_level == compact(text) and list(json.loads(high_level)) == [version]
    assert len(out.commits) == (2 if interactive else 0)
    assert m.verify_data_room(out.data_room, out.commits, out.high_level) == high_level


@pytest.mark.parametrize("version", VERSIONS)
def test_commits_compile_one_after_another_and_verify(version):
    context = m.compile_data_science_data_room(room(version, with_commits=False)).commit_context
    compiled = []
    for c in commits():
        out = m.compile_data_science_commit(json.dumps({version: c}), context)
        assert m.verify_configuration_commit(out.commit, out.high_level, context) == out.high_level.decode()
        compiled.append(out.commit)
        context = out.commit_context
    assert m.compile_data_science_data_room(room(version)).commits == compiled
    other = "v5" if version == "v4" else "v4"
    with pytest.raises(OSError, match="^Failed to compile: Incompatible compile context$"):
        m.compile_data_science_commit(json.dumps({other: commits()[0]}), context)


def test_rooms_of_different_versions_compile_apart():
    # The same v4 and v5 room differ in their validation builder: neither verifies as the other.
    v4 = m.compile_data_science_data_room(room("v4"))
    v5_text = room("v5").encode()
    with pytest.raises(OSError, match="^Failed to verify: Expected: "):
        m.verify_data_room(v4.data_room, v4.commits, v5_text)


def test_compiled_room_reads_in_the_reference_runtime(pb):  # noqa: F811
    out = m.compile_data_science_data_room(room("v8", interactive=False))
    data_room = delimited(pb.data_room.DataRoom, out.data_room)
    elements = {e.id: e for e in data_room.initial_configuration.elements}
    ids = [e.id for e in data_room.initial_configuration.elements]
    assert ids[:4] == ["driver", "python", "static", "customers_leaf"]
    assert ids[-4:] == ["authentication_method", "participant_owner@example.com", "participant_analyst@example.com",
                        "participant_manager@example.com"]
    assert elements["authentication_method"].authentication_method.dav_secret.dav_secret_id == b"secret"

    def branch(node_id):
        return elements[node_id].compute_node.branch

    # Forced Spark validation reaches the room's table.
    validation = delimited(pb.container.ContainerWorkerConfiguration, branch("customers_validation").config).static
    assert "--force-spark" in validation.command
    # The match script of the rooms before v9.
    match_script = delimited(pb.static.StaticContentWorkerConfiguration, branch("overlap_script").config)
    assert match_script.content.content == (SOURCE / "assets" / "data_science" / "v7" / "match.py").read_bytes()
    export = delimited(pb.s3_sink.S3SinkWorkerConfiguration, branch("export_revenue").config)
    assert export.endpoint == "https://partner-prices.s3.eu-west-1.amazonaws.com"
    assert list(branch("export_revenue").dependencies) == ["keys", "revenue"]
    assert elements["revenue_preview"].compute_node.airlock.airlocked_dependency == "revenue"

    # An owner's rights on the validation of its tables come after those of all its roles.
    owner = elements["participant_owner@example.com"].user_permission
    kinds = [p.WhichOneof("permission") for p in owner.permissions]
    assert kinds[-10:] == ["leaf_crud_permission", "execute_compute_permission", "retrieve_compute_result_permission",
                           "leaf_crud_permission", "execute_compute_permission", "retrieve_compute_result_permission",
                           "retrieve_compute_result_permission", "execute_compute_permission",
                           "retrieve_compute_result_permission", "execute_compute_permission"]
    assert owner.permissions[-5].retrieve_compute_result_permission.compute_node_id == "keys"
    assert owner.permissions[-1].execute_compute_permission.compute_node_id == "customers_validation_report"


def test_table_leaves_before_v7_take_their_static_content_specification_as_named():
    for version, expected in [("v4", None), ("v6", None),
                              ("v7", "Failed to compile: No driver enclave specification found for 'nowhere'")]:
        config = configuration(version, nodes=[leaf("customers", True, static="nowhere")], participants=[])
        text = json.dumps({version: {"static": config}})
        if expected is None:
            m.compile_data_science_data_room(text)
        else:
            with pytest.raises(OSError) as e:
                m.compile_data_science_data_room(text)
            assert str(e.value) == expected


@pytest.mark.parametrize("version", ["v4", "v6"])
def test_post_nodes_are_refused(version):
    post = computation("old", "post", {"specificationId": "driver", "dependency": "keys", "useMockBackend": False})
    text = json.dumps({version: {"static": configuration(version, nodes=[leaf("keys"), post], participants=[])}})
    with pytest.raises(OSError) as e:
        m.compile_data_science_data_room(text)
    assert str(e.value) == "Failed to compile: Post computation nodes no longer supported"


@pytest.mark.parametrize("version", ["v4", "v7"])
def test_dependency_names_stay_below_the_input_directory(version):
    # A node's name becomes the path its result is mounted at in a container.
    escaping = dict(leaf("keys"), name="../etc")
    text = json.dumps({version: {"static": configuration(
        version, nodes=[escaping, computation("report", "scripting", scripting("r", ["keys"]))], participants=[])}})
    with pytest.raises(OSError) as e:
        m.compile_data_science_data_room(text)
    assert str(e.value) == ('Failed to compile: Node "keys" cannot be mounted as a dependency: its name "../etc" '
                            'must be a relative path without ".." segments')


def test_a_v4_room_upgrades_to_the_newest_version():
    newest = list(json.loads(m.upgrade_data_science_data_room_to_latest(room("v8"))))
    upgraded = m.upgrade_data_science_data_room_to_latest(room("v4"))
    document = json.loads(upgraded)
    assert list(document) == newest and newest[0] not in VERSIONS
    body = document[newest[0]]["interactive"]
    config = body["initialConfiguration"]
    # Switches the upgrades add, or clear on their way, are false; the rest are carried.
    assert (config["enableAllowEmptyFilesInValidation"], config["enableAirlock"],
            config["enableForceSparkValidation"], config["enableSqliteWorker"]) == (False, False, False, True)
    assert [n["id"] for n in config["nodes"]] == [n["id"] for n in nodes_v2()]
    report = next(n for n in config["nodes"] if n["id"] == "report")
    assert report["kind"]["computation"]["kind"]["scripting"]["scriptingLanguage"] == {
        "python": {"customVirtualEnvironmentId": None}}
    assert [(c["id"], c["historyPin"]) for c in body["commits"]] == [("commit-1", INITIAL_PIN), ("commit-2", INITIAL_PIN)]
    # The result compiles in its version, and upgrading it again changes nothing.
    out = m.compile_data_science_data_room(upgraded)
    assert m.verify_data_room(out.data_room, out.commits, out.high_level) == upgraded
    assert m.upgrade_data_science_data_room_to_latest(upgraded) == upgraded
