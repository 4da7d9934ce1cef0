"""Audience Builder rooms of computation v2 and v3 through the module: rooms created from their
27-member payloads, their reader's refusals, rooms compiled for each group of features and read
back with the reference protobuf runtime, and rooms upgraded from them."""
import json
import os
import sys
from pathlib import Path

import pytest

import zantrel_dav_compiler._zrc_py as m

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
from compiled import delimited, load_protos  # noqa: E402

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
PAYLOAD = dict(id="room-1", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
               publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=["o@o"], agencyEmails=["g@g"],
               enableDebugMode=False, enableInsights=False, enableLookalikeAudiences=False, enableRemarketing=False,
               enableDataPartner=False, enableHideAbsoluteValuesFromInsights=False, enableRuleBasedAudiences=False,
               authenticationRootCertificatePem="-----BEGIN CERTIFICATE-----",
               driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
               pythonEnclaveSpecification=dict(ENCLAVE, id="python", workerProtocol=2), matchingIdFormat="EMAIL")
VERSIONS = ["v2", "v3"]
SERVICE = "permission_zantrel_model-quality-service@zantrel.com"


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE, tmp_path_factory.mktemp("protos"))


def created(version, **members):
    payload = dict(PAYLOAD, **members)
    for key in [k for k, v in members.items() if v is ...]:
        del payload[key]
    return m.create_ab_media_dav_serialized(json.dumps({version: payload}))


def error_of(call, *args):
    with pytest.raises(OSError) as raised:
        call(*args)
    return str(raised.value)


BASE = ["ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE",
        "ENABLE_DROP_INVALID_ROWS", "ENABLE_PUBLISHER_DATASET_VALIDATION"]


@pytest.mark.parametrize("version", VERSIONS)
@pytest.mark.parametrize("members, features", [
    ({}, BASE),
    ({"enableDropInvalidRows": False, "enableRateLimitingOnPublishDataset": False},
     ["ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE", "ENABLE_PUBLISHER_DATASET_VALIDATION"]),
    ({"enableAdvertiserAudienceDownload": True, "enableRuleBasedAudiences": True, "enableRateLimitingOnPublishDataset": None},
     BASE[:3] + ["ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_RULE_BASED_AUDIENCES"] + BASE[3:]),
    ({"modelEvaluation": {"preScopeMerge": [], "postScopeMerge": []}, "enableLookalikeAudiences": True,
      "enableDebugMode": True, "enableDataPartner": True, "enableInsights": True, "enableRemarketing": True,
      "enableHideAbsoluteValuesFromInsights": True},
     ["ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_INSIGHTS", "ENABLE_REMARKETING", BASE[0],
      "ENABLE_HIDE_ABSOLUTE_AUDIENCE_SIZES", "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_DEBUG_MODE",
      "ENABLE_DATA_PARTNER"] + BASE[1:]),
])
def test_created_features(version, members, features):
    room = created(version, **members)
    expected = features + ["FIXED_VALIDATION_DROP_DUPLICATES_BUG"] * (version == "v3")
    assert m.get_ab_media_dav_features_serialized(room) == expected


@pytest.mark.parametrize("version", VERSIONS)
def test_created_requirements_and_computation(version):
    room = created(version, enableInsights=True, enableLookalikeAudiences=True, hashMatchingIdWith="SHA256_HEX",
                   dataPartnerEmails=[], rateLimitPublishDataNumPerWindow=0, enableDropInvalidRows=False)
    requirements = json.loads(m.get_ab_media_data_room_requirements_serialized(room))
    assert [(f["name"], f["details"]["type"]) for f in requirements["optional"]] == [
        ("DROP_INVALID_ROWS", "SUPPORTED"), ("DEMOGRAPHICS_DATA", "DATASET"), ("EMBEDDINGS_DATA", "DATASET"),
        ("SEGMENTS_DATA", "DATASET"), ("MULTIPLE_MATCHING_ID", "SUPPORTED")]
    required = requirements["required"]["and"]
    assert [next(iter(term)) for term in required] == ["has", "has", "or", "has", "has"]
    assert [f["has"]["name"] for f in required[2]["or"]] == ["SEGMENTS_DATA", "EMBEDDINGS_DATA"]
    assert required[3]["has"]["details"] == {"type": "PROPERTY", "value": "EMAIL"}
    assert required[4]["has"]["details"] == {"type": "PROPERTY", "value": "SHA256_HEX"}
    compute = json.loads(room)["v0"]["compute"]
    assert list(compute) == [version]
    record = compute[version]
    assert list(record) == ["id", "name", "mainPublisherEmail", "mainAdvertiserEmail", "publisherEmails",
                            "advertiserEmails", "observerEmails", "agencyEmails", "dataPartnerEmails",
                            "matchingIdFormat", "hashMatchingIdWith", "modelEvaluation",
                            "authenticationRootCertificatePem", "driverEnclaveSpecification",
                            "pythonEnclaveSpecification", "rateLimitPublishDataWindowSeconds",
                            "rateLimitPublishDataNumPerWindow"]
    assert (record["dataPartnerEmails"], record["modelEvaluation"]) == ([], None)
    assert (record["rateLimitPublishDataWindowSeconds"], record["rateLimitPublishDataNumPerWindow"]) == (604800, 0)


PREFIX = "Failed to create Audience Builder DAV: "


@pytest.mark.parametrize("version", VERSIONS)
def test_creation_refusals(version):
    name = f"struct CreateAbMediaV{version[1]}"

    def refusal(text):
        return error_of(m.create_ab_media_dav_serialized, text).removeprefix(PREFIX)

    payload = json.dumps({version: dict(PAYLOAD, enableDropInvalidRows=None)})
    assert refusal(payload).startswith("invalid type: null, expected a boolean at line 1")
    without = {k: v for k, v in PAYLOAD.items() if k not in ("name", "matchingIdFormat")}
    assert refusal(json.dumps({version: dict(without, ID="x")})).startswith("missing field `name`")
    assert refusal(json.dumps({version: dict(PAYLOAD, rateLimitPublishDataWindowSeconds=4294967296)})).startswith(
        "invalid value: integer `4294967296`, expected u32")
    assert "4294967295" in created(version, rateLimitPublishDataWindowSeconds=4294967295)
    assert refusal(f'{{"{version}": "room"}}').startswith(f'invalid type: string "room", expected {name}')
    text = json.dumps({version: PAYLOAD})
    assert refusal(text[:-2] + ', "enableDebugMode": false}}').startswith("duplicate field `enableDebugMode`")
    # The array form: 27 members in order; "enableDropInvalidRows" and "modelEvaluation" may be left
    # out only with everything after them, which is required.
    order = ["id", "name", "mainPublisherEmail", "mainAdvertiserEmail", "publisherEmails", "advertiserEmails",
             "observerEmails", "agencyEmails", "dataPartnerEmails", "enableDebugMode", "enableInsights",
             "enableLookalikeAudiences", "enableRemarketing", "enableDataPartner",
             "enableHideAbsoluteValuesFromInsights", "enableRuleBasedAudiences", "enableDropInvalidRows",
             "modelEvaluation", "enableRateLimitingOnPublishDataset", "rateLimitPublishDataWindowSeconds",
             "rateLimitPublishDataNumPerWindow", "enableAdvertiserAudienceDownload",
             "authenticationRootCertificatePem", "driverEnclaveSpecification", "pythonEnclaveSpecification",
             "matchingIdFormat", "hashMatchingIdWith"]
    values = [dict(PAYLOAD, enableDropInvalidRows=False).get(k) for k in order]
    as_array = m.create_ab_media_dav_serialized(json.dumps({version: values}))
    assert json.loads(as_array) == json.loads(created(version, enableDropInvalidRows=False))
    assert refusal(json.dumps({version: values[:26]})).startswith(f"invalid length 26, expected {name} with 27 elements")
    assert refusal(json.dumps({version: values[:17]})).startswith(f"invalid length 18, expected {name} with 27 elements")


# ---- compiled rooms --------------------------------------------------------------------------------

def compiled(pb, room):
    return delimited(pb.data_room.DataRoom, m.compile_ab_media_dav_serialized(room))


def ids(data_room):
    return [e.id for e in data_room.initial_configuration.elements]


def element(data_room, id_):
    return next(e for e in data_room.initial_configuration.elements if e.id == id_)


@pytest.mark.parametrize("version", VERSIONS)
@pytest.mark.parametrize("members, present, absent", [
    ({}, ["compute_overlap", "get_data_attributes"], ["generate_audience.json", "compute_insights", "prepare_user_data"]),
    ({"enableRemarketing": True}, ["generate_audience.json", "create_audience_user_list"], ["score_users"]),
    ({"enableLookalikeAudiences": True, "modelEvaluation": {"preScopeMerge": [], "postScopeMerge": ["ROC_CURVE"]}},
     ["score_users", "retrieve_model_quality_report", "get_audiences_for_publisher"], ["compute_insights"]),
    ({"enableInsights": True, "enableDebugMode": True}, ["compute_insights", "compute_insights_log"], ["score_users"]),
])
def test_compiled_rooms(pb, version, members, present, absent):
    room = created(version, **members)
    data_room = compiled(pb, room)
    all_ids = ids(data_room)
    assert all_ids[:6] == ["config.json", "zt_media_dav_python_env_creation_script",
                           "zt_media_dav_python_env_requirements", "zt_media_dav_python_env_create",
                           "zt_media_dav_python_env_report", "zt_media_dav"]
    assert all(i in all_ids for i in present) and not any(i in all_ids for i in absent)
    assert all_ids[-1] == SERVICE and "authentication_method" in all_ids
    overlap = element(data_room, "compute_overlap").compute_node.branch
    image = delimited(pb.container.ContainerWorkerConfiguration, overlap.config).static
    assert list(image.command) == ["bash", "/input/env_activation.sh", "/input/run.py"]
    config = delimited(pb.static.StaticContentWorkerConfiguration,
                       element(data_room, "config.json").compute_node.branch.config).content.content
    assert json.loads(config)["enableDebugMode"] is members.get("enableDebugMode", False)
    assert ("__validation_python_env_env_report" in all_ids) is (version == "v3")
    assert m.compile_ab_media_dav_serialized(room) == m.compile_ab_media_dav_serialized(room)


def test_rooms_run_the_scripts_of_v4(pb):
    """v2 and v3 rooms run, byte for byte, the scripts that v4 rooms of the same switches run; a v3
    room differs from its v4 twin in the package archive alone."""
    every = dict(enableLookalikeAudiences=True, enableRemarketing=True, enableInsights=True, enableDebugMode=True,
                 enableRuleBasedAudiences=True, enableAdvertiserAudienceDownload=True,
                 modelEvaluation={"preScopeMerge": [], "postScopeMerge": ["ROC_CURVE"]})
    rooms = {v: list(compiled(pb, created(v, **every)).initial_configuration.elements) for v in ("v2", "v3", "v4")}
    v4 = {e.id: e for e in rooms["v4"]}
    for version in VERSIONS:
        scripts = [e for e in rooms[version] if e.id.endswith("_script.py") or e.id == "ingest_embeddings_script"]
        assert len(scripts) == 25 and [e for e in scripts if e != v4[e.id]] == [], version
    assert [e.id for e in rooms["v3"]] == list(v4)
    assert [e.id for e in rooms["v3"] if e != v4[e.id]] == ["zt_media_dav"]


@pytest.mark.parametrize("version", VERSIONS)
def test_compile_refusals(pb, version):
    compiled(pb, created(version))
    assert error_of(m.compile_ab_media_dav_serialized, created(version, enableDataPartner=True)) == (
        "Failed to compile Audience Builder DAV: Data partner emails not provided")
    assert error_of(m.compile_ab_media_dav_serialized, created(version, mainAdvertiserEmail="A@a")) == (
        'Failed to compile Audience Builder DAV: User A@a is set as the main advertiser, however is not listed in '
        'the advertiser list ["a@a"]')
    bad = created(version, pythonEnclaveSpecification=dict(ENCLAVE, id="python", attestationProtoBase64="A!=="))
    assert error_of(m.compile_ab_media_dav_serialized, bad).startswith(
        "Failed to compile Audience Builder DAV: Failed to decode attestation specification: ")


def test_upgrade_moves_the_computation_unchanged():
    room = json.loads(created("v2", enableLookalikeAudiences=True))
    upgraded = json.loads(m.upgrade_ab_media_dav_to_latest(json.dumps(room)))
    [newest] = upgraded["v0"]["compute"]
    assert newest >= "v3"
    assert upgraded["v0"]["compute"][newest] == room["v0"]["compute"]["v2"]
    assert upgraded["v0"]["features"] == room["v0"]["features"]


@pytest.mark.parametrize("version", VERSIONS)
def test_a_computation_record_that_does_not_read_is_unknown(version):
    room = json.loads(created(version))
    record = room["v0"]["compute"][version]
    del record["rateLimitPublishDataNumPerWindow"]
    # Left-out rate limits take their defaults when the room is read again.
    [upgraded] = json.loads(m.upgrade_ab_media_dav_to_latest(json.dumps(room)))["v0"]["compute"].values()
    assert upgraded["rateLimitPublishDataNumPerWindow"] == 10
    del record["id"]
    assert error_of(m.compile_ab_media_dav_serialized, json.dumps(room)) == (
        "Failed to compile Audience Builder DAV: Unknown media insights computation definition")
