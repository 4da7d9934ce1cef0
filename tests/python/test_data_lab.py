"""The data lab functions: labs created in every computation version, compiled with every dataset
kind and with the features that change their rooms, listed, updated with new enclave
specifications and matched against media rooms. Compiled rooms are read with the reference
protobuf runtime."""
import json
import os
import sys
from pathlib import Path

import pytest

import zantrel_dav_compiler._zrc_py as m

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
from compiled import CompiledRoom, delimited, load_protos  # noqa: E402

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
RECORD = dict(id="lab-1", name="Lab", publisherEmail="p@p", numEmbeddings=12, matchingIdFormat="EMAIL",
              authenticationRootCertificatePem="-----BEGIN CERTIFICATE-----",
              driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
              pythonEnclaveSpecification=dict(ENCLAVE, id="python", workerProtocol=2))
BUILT = [f"v{n}" for n in range(7)]
DATASETS = ["dataset_users", "dataset_segments", "dataset_demographics", "dataset_embeddings"]
UNKNOWN = "Encountered an unknown compute version that is not known to this version of the compiler"


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE, tmp_path_factory.mktemp("protos"))


def number(version):
    return int(version[1:])


def create_input(version, segments=False, demographics=False, embeddings=False, **more):
    record = dict(RECORD, hasDemographics=demographics, hasEmbeddings=embeddings, **more)
    if number(version) >= 2:
        record["hasSegments"] = segments
    return json.dumps({version: record})


def created(version, **switches):
    return json.loads(m.create_data_lab_serialized(create_input(version, **switches)))["v0"]


def names(flags):
    return [f["name"] for f in flags]


def error_of(call, *args):
    with pytest.raises(OSError) as raised:
        call(*args)
    return str(raised.value)


def lab_document(version, provides, features=(), **record):
    return json.dumps({"v0": {"features": list(features), "provides": provides,
                              "compute": {version: dict(RECORD, **record)}}})


def dataset_flags(*names_):
    return {"optional": [{"name": n, "details": {"type": "DATASET"}} for n in names_], "required": []}


def compiled(pb, version, provides, features=(), **record):
    return CompiledRoom(m.compile_data_lab_serialized(lab_document(version, provides, features, **record)), pb)


# ---- creation ------------------------------------------------------------------------------------

@pytest.mark.parametrize("version, switches, features, optional, required", [
    ("v0", {}, ["COMPUTE_STATISTICS", "VALIDATE_MATCHING", "VALIDATE_SEGMENTS"],
     ["MATCHING_DATA", "SEGMENTS_DATA"], []),
    ("v1", {}, ["COMPUTE_STATISTICS", "VALIDATE_MATCHING", "VALIDATE_SEGMENTS"],
     ["MATCHING_DATA", "SEGMENTS_DATA"], ["MULTIPLE_MATCHING_ID"]),
    ("v2", {}, ["COMPUTE_STATISTICS", "VALIDATE_MATCHING", "OPTIONAL_SEGMENTS_DATASET"], ["MATCHING_DATA"],
     ["MULTIPLE_MATCHING_ID"]),
    ("v2", dict(segments=True, demographics=True, embeddings=True),
     ["COMPUTE_STATISTICS", "VALIDATE_MATCHING", "OPTIONAL_SEGMENTS_DATASET", "VALIDATE_SEGMENTS",
      "VALIDATE_DEMOGRAPHICS", "VALIDATE_EMBEDDINGS"],
     ["MATCHING_DATA", "SEGMENTS_DATA", "DEMOGRAPHICS_DATA", "EMBEDDINGS_DATA"], ["MULTIPLE_MATCHING_ID"]),
    ("v4", dict(forceSparkValidation=True),
     ["COMPUTE_STATISTICS", "VALIDATE_MATCHING", "OPTIONAL_SEGMENTS_DATASET", "FORCE_SPARK_VALIDATION"],
     ["MATCHING_DATA"], ["MULTIPLE_MATCHING_ID"]),
    ("v5", {}, ["COMPUTE_STATISTICS", "VALIDATE_MATCHING", "OPTIONAL_SEGMENTS_DATASET",
                "FIXED_DEMOGRAPHICS_NA_BUG"], ["MATCHING_DATA"], ["MULTIPLE_MATCHING_ID"]),
    ("v6", dict(embeddings=True), ["COMPUTE_STATISTICS", "VALIDATE_MATCHING", "OPTIONAL_SEGMENTS_DATASET",
                                   "FIXED_DEMOGRAPHICS_NA_BUG", "FIXED_SEGMENTS_DIST_DEDUPE_BUG",
                                   "VALIDATE_EMBEDDINGS"], ["MATCHING_DATA", "EMBEDDINGS_DATA"],
     ["MULTIPLE_MATCHING_ID"]),
])
def test_creation_writes_the_features_and_flags_of_the_version(version, switches, features, optional, required):
    lab = created(version, **switches)
    assert lab["features"] == features
    assert names(lab["provides"]["optional"]) == optional + ["MATCHING_DATA_USER_ID_FORMAT",
                                                             "MATCHING_DATA_USER_ID_HASHING_ALGORITHM"]
    assert names(lab["provides"]["required"]) == required
    assert lab["compute"] == {version: dict(RECORD, matchingIdHashingAlgorithm=None)}


def test_creation_of_the_matching_id_flags():
    flags = created("v3", matchingIdFormat="HASH_SHA256_HEX")["provides"]["optional"]
    assert flags[-2:] == [
        {"name": "MATCHING_DATA_USER_ID_FORMAT", "details": {"type": "PROPERTY", "value": "HASH_SHA256_HEX"}},
        {"name": "MATCHING_DATA_USER_ID_HASHING_ALGORITHM", "details": {"type": "PROPERTY", "value": "UNHASHED"}}]
    hashed = created("v3", matchingIdHashingAlgorithm="SHA256_HEX")
    assert hashed["provides"]["optional"][-1]["details"]["value"] == "SHA256_HEX"
    assert hashed["compute"]["v3"]["matchingIdHashingAlgorithm"] == "SHA256_HEX"


@pytest.mark.parametrize("text, message", [
    ('{"v16": {}}', "unknown variant `v16`, expected one of " + ", ".join(f"`v{n}`" for n in range(16))
     + " at line 1 column 6"),
    ('"v5"', 'invalid type: unit variant, expected newtype variant'),
    (json.dumps({"v2": dict(RECORD, hasDemographics=False, hasEmbeddings=False)}),
     "missing field `hasSegments`"),
    (json.dumps({"v4": dict(RECORD, hasSegments=False, hasDemographics=False, hasEmbeddings=False,
                            forceSparkValidation=None)}), "invalid type: null, expected a boolean"),
    (json.dumps({"v0": dict(RECORD, hasDemographics=False, hasEmbeddings=False, numEmbeddings=3.0)}),
     "invalid type: floating point `3.0`, expected u64"),
])
def test_creation_input_refused(text, message):
    assert error_of(m.create_data_lab_serialized, text).startswith("Failed to create DataLab: " + message)


def test_values_skipped_under_unknown_keys_may_nest_beyond_the_reading_limit():
    deep = []
    for _ in range(300):
        deep = [deep]
    lab = json.loads(m.create_data_lab_serialized(create_input("v3", extra=deep)))
    assert lab["v0"]["compute"]["v3"]["id"] == RECORD["id"]
    lab["v0"]["extra"] = deep
    assert m.get_data_lab_features_serialized(json.dumps(lab)) == lab["v0"]["features"]


# ---- compilation ---------------------------------------------------------------------------------

def test_every_version_compiles_a_lab_it_created(pb):
    for version in BUILT:
        document = m.create_data_lab_serialized(create_input(version, segments=True, embeddings=True))
        room = CompiledRoom(m.compile_data_lab_serialized(document), pb)
        assert room.data_room.id == "lab-1" and room.data_room.description == "Lab"
        assert "dataset_embeddings" in room.ids() and "dataset_demographics" not in room.ids()


@pytest.mark.parametrize("version, provided, elements, permissions, config", [
    ("v0", [], 19, 17, {"dataset_users": {"path": "/input/dataset_users"},
                        "dataset_segments": {"path": "/input/dataset_segments"}}),
    ("v1", DATASETS[1:], 29, 29, {d: {"path": "/input/" + d} for d in DATASETS}),
    ("v2", [], 14, 11, {"dataset_users": {"path": "/input/dataset_users"}}),
    ("v2", ["dataset_demographics"], 19, 17, {"dataset_users": {"path": "/input/dataset_users"},
                                           "dataset_demographics": {"path": "/input/dataset_demographics"}}),
    ("v3", [], 16, 13, dict({"dataset_users": {"path": "/input/dataset_users/dataset.parquet"}},
                            **{d: None for d in DATASETS[1:]})),
    ("v4", DATASETS[1:], 34, 37, {d: {"path": f"/input/{d}/dataset.parquet"} for d in DATASETS}),
    ("v5", [], 16, 13, None),
    ("v6", DATASETS[1:], 34, 37, None),
])
def test_datasets_of_a_room(pb, version, provided, elements, permissions, config):
    flags = [d.removeprefix("dataset_").upper() + "_DATA" for d in provided]
    room = compiled(pb, version, dataset_flags(*flags))
    assert len(room.ids()) == elements
    assert len(room.permissions("permission_publisher_p@p")) == permissions
    if config is not None:
        assert json.loads(room.static("data_lab_config")) == config
        assert list(json.loads(room.static("data_lab_config"))) == list(config)
    validated = [d for d in DATASETS if d in room.ids()]
    archive = number(version) >= 3
    image = room.image("publisher_data_statistics")
    assert [(p.path, p.dependency) for p in image.mount_points] == (
        [("publisher_data_statistics.py", "publisher_data_statistics_script"), ("datalab_config.json", "data_lab_config")]
        + [("zt_media_dav.tar.gz", "zt_media_dav")] * archive + [(d, d + "_validation") for d in validated])
    assert list(room.element("publisher_data_statistics").compute_node.branch.dependencies) == (
        ["data_lab_config", "publisher_data_statistics_script"] + ["zt_media_dav"] * archive
        + [d + "_validation" for d in validated] + [d + "_validation_check" for d in validated])
    assert room.ids()[0] == ("zt_media_dav" if archive else "attestation_specification-driver")
    assert room.ids()[-2:] == ["authentication_method", "permission_publisher_p@p"]


def test_permissions_of_a_dataset(pb):
    v2 = [p.WhichOneof("permission") for p in compiled(pb, "v2", dataset_flags()).permissions("permission_publisher_p@p")]
    assert v2 == ["leaf_crud_permission"] + ["execute_compute_permission", "execute_compute_permission",
                                             "retrieve_compute_result_permission"] * 1 + [
        "execute_compute_permission", "retrieve_compute_result_permission"] + [
        "execute_compute_permission", "retrieve_compute_result_permission", "update_data_room_status_permission",
        "retrieve_data_room_permission", "retrieve_audit_log_permission"]
    v3 = compiled(pb, "v3", dataset_flags()).permissions("permission_publisher_p@p")
    assert v3[6].execute_compute_permission.compute_node_id == "dataset_users_validation_log"
    assert v3[7].retrieve_compute_result_permission.compute_node_id == "dataset_users_validation_log"


def test_datasets_count_only_with_dataset_details(pb):
    provides = {"optional": [{"name": "SEGMENTS_DATA", "details": {"type": "SUPPORTED"}},
                             {"name": "EMBEDDINGS_DATA", "details": {"type": "PROPERTY", "value": "x"}}],
                "required": [{"name": "DEMOGRAPHICS_DATA", "details": {"type": "DATASET"}}]}
    ids = compiled(pb, "v6", provides).ids()
    assert "dataset_demographics" in ids and "dataset_segments" not in ids and "dataset_embeddings" not in ids
    # v0 and v1 have segments whatever the flags say
    assert "dataset_segments" in compiled(pb, "v1", {"optional": [], "required": []}).ids()


def test_only_versions_from_v4_on_force_spark_validation(pb):
    def commands(version, features):
        room = compiled(pb, version, dataset_flags(), features)
        return list(room.image("dataset_users_validation").command)
    for version in ["v4", "v5", "v6"]:
        assert "--force-spark" in commands(version, ["FORCE_SPARK_VALIDATION"])
        assert "--force-spark" not in commands(version, ["force_spark_validation"])
    assert "--force-spark" not in commands("v3", ["FORCE_SPARK_VALIDATION"])


def test_rooms_of_neighbouring_versions_differ_only_where_the_versions_do(pb):
    def statics(version):
        room = compiled(pb, version, dataset_flags("SEGMENTS_DATA"))
        return room.ids(), {i: room.static(i) for i in ("publisher_data_statistics_script", "zt_media_dav")
                            if i in room.ids()}, room.static("data_lab_config")
    v1, v2 = statics("v1"), statics("v2")
    assert v1[0] == v2[0] and v1[2] == v2[2] and v1[1] != v2[1]
    v5, v6 = statics("v5"), statics("v6")
    assert v5[0] == v6[0] and v5[1]["publisher_data_statistics_script"] == v6[1]["publisher_data_statistics_script"]
    assert v5[1]["zt_media_dav"] != v6[1]["zt_media_dav"]
    # the same feature list once or twice, or another order, compiles alike
    once = m.compile_data_lab_serialized(lab_document("v6", dataset_flags(), ["FORCE_SPARK_VALIDATION"]))
    assert once == m.compile_data_lab_serialized(
        lab_document("v6", dataset_flags(), ["A", "FORCE_SPARK_VALIDATION", "FORCE_SPARK_VALIDATION"]))


@pytest.mark.parametrize("record, message", [
    (dict(driverEnclaveSpecification=dict(ENCLAVE, id="d", attestationProtoBase64="!AAA"),
          pythonEnclaveSpecification=dict(ENCLAVE, id="p", attestationProtoBase64="B")),
     "Failed to decode attestation specification: Invalid byte 33, offset 0."),
    (dict(pythonEnclaveSpecification=dict(ENCLAVE, id="p", attestationProtoBase64="AB==")),
     "Failed to decode attestation specification: Invalid last symbol 66, offset 1."),
    (dict(numEmbeddings=65537), "numEmbeddings 65537 exceeds the limit of 65536"),
])
def test_compilation_refused(record, message):
    document = lab_document("v4", dataset_flags("EMBEDDINGS_DATA"), **record)
    assert error_of(m.compile_data_lab_serialized, document) == "Failed to compile DataLab: " + message


def test_embeddings_at_the_limit_compile(pb):
    room = compiled(pb, "v2", dataset_flags("EMBEDDINGS_DATA"), numEmbeddings=65536)
    config = json.loads(room.static("dataset_embeddings_validation_config"))
    assert config["config"]["columns"][-1]["name"] == "e65535"
    # without the embeddings dataset the count is not looked at
    compiled(pb, "v2", dataset_flags(), numEmbeddings=2**64 - 1)


@pytest.mark.parametrize("compute", [None, {"v16": RECORD}, {"v3": {k: v for k, v in RECORD.items() if k != "publisherEmail"}},
                                     {"v0": RECORD, "v1": RECORD}, "v3"])
def test_an_unknown_computation_lists_features_but_does_not_compile(compute):
    document = json.dumps({"v0": {"features": ["B", "A", "B"], "provides": dataset_flags(), "compute": compute}})
    assert m.get_data_lab_features_serialized(document) == ["B", "A", "B"]
    assert error_of(m.compile_data_lab_serialized, document) == "Failed to compile DataLab: " + UNKNOWN


@pytest.mark.parametrize("text, message", [
    ('{"v0": {"features": [], "provides": {"optional": [], "required": []}, "compute": {"v0": [1,}}}',
     "expected value at line 1 column 92"),
    ('{"v1": {}}', "unknown variant `v1`, expected `v0` at line 1 column 5"),
    ('{"v0": [[], {"optional": [], "required": []}]}',
     "invalid length 2, expected struct DataLabV0 with 3 elements at line 1 column 45"),
    ('{"v0": {"features": [], "features": []}}', "duplicate field `features` at line 1 column 34"),
])
def test_documents_refused(text, message):
    assert error_of(m.get_data_lab_features_serialized, text) == "Failed to get features for DataLab: " + message


# ---- update --------------------------------------------------------------------------------------

def test_update_replaces_the_enclave_material_only():
    document = m.create_data_lab_serialized(create_input("v4", demographics=True))
    driver = json.dumps(["d2", "AQ==", 7])
    updated = json.loads(m.update_data_lab_enclave_specifications_serialized(
        document, driver, json.dumps({"workerProtocol": 8, "id": "p2", "attestationProtoBase64": "Ag==", "x": 1}), ""))
    before = json.loads(document)["v0"]
    assert updated["v0"]["features"] == before["features"] and updated["v0"]["provides"] == before["provides"]
    assert updated["v0"]["compute"] == {"v4": dict(
        before["compute"]["v4"], authenticationRootCertificatePem="",
        driverEnclaveSpecification={"id": "d2", "attestationProtoBase64": "AQ==", "workerProtocol": 7},
        pythonEnclaveSpecification={"id": "p2", "attestationProtoBase64": "Ag==", "workerProtocol": 8})}


def test_update_refusals():
    spec = json.dumps(dict(ENCLAVE, id="x"))
    unknown = json.dumps({"v0": {"features": [], "provides": dataset_flags(), "compute": None}})
    update = m.update_data_lab_enclave_specifications_serialized
    assert error_of(update, unknown, spec, spec, "") == "Failed to update DataLab: " + UNKNOWN
    assert error_of(update, unknown, json.dumps(dict(ENCLAVE, id="x", workerProtocol=-1)), spec, "") == (
        "Failed to update DataLab: invalid value: integer `-1`, expected u32 at line 1 column 55")
    assert error_of(update, "{", "[", spec, "").startswith("Failed to update DataLab: EOF while parsing")


# ---- compatibility -------------------------------------------------------------------------------

def flag(name, kind="DATASET", value=None):
    details = {"type": kind} if value is None else {"type": kind, "value": value}
    return {"name": name, "details": details}


def media_rooms(consumes):
    mi = json.dumps({"v0": {"features": [], "consumes": consumes, "compute": None}})
    ab = json.dumps({"v0": {"features": [], "consumes": consumes, "compute": {"v9": {"anything": 1}}}})
    return mi, ab


@pytest.mark.parametrize("lab_required, consumes, compatible", [
    ([], {"optional": [], "required": None}, True),
    ([flag("MULTIPLE_MATCHING_ID", "SUPPORTED")], {"optional": [], "required": None}, False),
    ([flag("MULTIPLE_MATCHING_ID", "SUPPORTED")],
     {"optional": [flag("MULTIPLE_MATCHING_ID", "SUPPORTED")], "required": None}, True),
    ([], {"optional": [], "required": {"and": [{"has": flag("MATCHING_DATA")}, {"has": flag("SEGMENTS_DATA")}]}},
     True),
    ([], {"optional": [], "required": {"has": flag("EMBEDDINGS_DATA")}}, False),
    ([flag("MATCHING_DATA_USER_ID_FORMAT", "PROPERTY", "STRING")],
     {"optional": [flag("MATCHING_DATA_USER_ID_FORMAT", "PROPERTY", "EMAIL")], "required": None}, False),
    ([{"name": "X", "details": 5}], {"optional": [{"name": "X", "details": 5}], "required": None}, False),
])
def test_compatibility_with_media_insights_and_audience_builder_rooms(lab_required, consumes, compatible):
    lab = lab_document("v3", {"optional": [flag("MATCHING_DATA"), flag("SEGMENTS_DATA")], "required": lab_required})
    mi, ab = media_rooms(consumes)
    assert m.is_data_lab_compatible_with_media_insights_dav_serialized(lab, mi) is compatible
    assert m.is_data_lab_compatible_with_ab_media_dav_serialized(lab, ab) is compatible


def lookalike_room(optional, required, compute=None):
    return json.dumps({"v3": {"features": [], "consumes": {"optional": optional, "required": required},
                              "compute": compute}})


MULTIPLE = flag("MULTIPLE_MATCHING_ID", "SUPPORTED")


# A lab offering the matching and segments datasets, and requiring LAB_REQUIRED.
@pytest.mark.parametrize("lab_required, room_optional, room_required, compatible", [
    ([], [flag("EMBEDDINGS_DATA")], [flag("MATCHING_DATA")], True),
    ([], [], [], True),
    ([], [], [flag("MATCHING_DATA"), flag("EMBEDDINGS_DATA")], False),
    ([MULTIPLE], [], [flag("MATCHING_DATA")], False),
    ([MULTIPLE], [MULTIPLE], [], True),
    ([MULTIPLE], [], [MULTIPLE, flag("SEGMENTS_DATA")], True),
    ([], [], [flag("SEGMENTS_DATA", "SUPPORTED")], False),
    ([flag("MATCHING_DATA_USER_ID_FORMAT", "PROPERTY", "STRING")],
     [flag("MATCHING_DATA_USER_ID_FORMAT", "PROPERTY", "EMAIL")], [], False),
    ([], [], [{"name": "MATCHING_DATA", "details": 5}], False),
])
def test_compatibility_with_lookalike_rooms(lab_required, room_optional, room_required, compatible):
    lab = lab_document("v3", {"optional": [flag("MATCHING_DATA"), flag("SEGMENTS_DATA")], "required": lab_required})
    for compute in (None, {"v9": {"anything": 1}}):
        room = lookalike_room(room_optional, room_required, compute)
        assert m.is_data_lab_compatible_with_lookalike_media_dav_serialized(lab, room) is compatible


def test_compatibility_with_legacy_lookalike_rooms():
    # A legacy room requires the matching and segments datasets and its matching id format.
    legacy = {"id": "r", "name": "R", "mainPublisherEmail": "p@p", "mainAdvertiserEmail": "a@a",
              "publisherEmails": [], "advertiserEmails": [], "observerEmails": [], "agencyEmails": [],
              "enableDownloadByPublisher": False, "enableDownloadByAdvertiser": False,
              "enableDownloadByAgency": False, "enableOverlapInsights": False, "enableAuditLogRetrieval": False,
              "enableDevComputations": False, "authenticationRootCertificatePem": "",
              "driverEnclaveSpecification": dict(ENCLAVE, id="d"), "pythonEnclaveSpecification": dict(ENCLAVE, id="p"),
              "matchingIdFormat": "EMAIL"}
    room = json.dumps({"v1": legacy})
    required = [flag("MATCHING_DATA"), flag("SEGMENTS_DATA"), flag("MATCHING_DATA_USER_ID_FORMAT", "PROPERTY", "EMAIL"),
                flag("MATCHING_DATA_USER_ID_HASHING_ALGORITHM", "PROPERTY", "UNHASHED")]
    lab = lab_document("v3", {"optional": required, "required": []})
    assert m.is_data_lab_compatible_with_lookalike_media_dav_serialized(lab, room) is True
    lab = lab_document("v3", {"optional": required[:3], "required": []})
    assert m.is_data_lab_compatible_with_lookalike_media_dav_serialized(lab, room) is False


@pytest.mark.parametrize("room, message", [
    ('{"v4": {}}', "unknown variant `v4`, expected one of `v0`, `v1`, `v2`, `v3` at line 1 column 5"),
    ('{"v3": {"features": []}}', "missing field `consumes` at line 1 column 23"),
    ('{"v3": {"features": [], "consumes": {"optional": [], "required": []}, "compute": [}}',
     "expected value at line 1 column 83"),
])
def test_lookalike_compatibility_refuses_unreadable_rooms(room, message):
    lab = lab_document("v3", dataset_flags())
    assert error_of(m.is_data_lab_compatible_with_lookalike_media_dav_serialized, lab, room) == (
        "Failed to perform compatibility check: " + message)
    assert error_of(m.is_data_lab_compatible_with_lookalike_media_dav_serialized, "[", room) == (
        "Failed to perform compatibility check: expected value at line 1 column 1")


def test_compatibility_reads_the_lab_first():
    mi, ab = media_rooms({"optional": [], "required": None})
    assert error_of(m.is_data_lab_compatible_with_media_insights_dav_serialized, "[", "{") == (
        "Failed to perform compatibility check: expected value at line 1 column 1")
    lab = lab_document("v3", dataset_flags())
    assert error_of(m.is_data_lab_compatible_with_ab_media_dav_serialized, lab, '{"v0": {"compute": [}}').startswith(
        "Failed to perform compatibility check: expected value")
