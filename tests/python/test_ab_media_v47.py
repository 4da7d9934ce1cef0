"""Audience Builder rooms of the computations v4 to v7 through the module: creation (features,
requirements, computation record), the creation payload's reader, compilation of each version
read back with the reference protobuf runtime, and the upgrade to v7."""
import json
import os
import sys
from pathlib import Path

import pytest

import zantrel_dav_compiler._zrc_py as m

SOURCE_DIR = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
from compiled import CompiledRoom, load_protos  # noqa: E402

VERSIONS = ["v4", "v5", "v6", "v7"]
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
SWITCHES_OFF = dict(enableDebugMode=False, enableInsights=False, enableLookalikeAudiences=False, enableRemarketing=False,
                    enableDataPartner=False, enableHideAbsoluteValuesFromInsights=False, enableRuleBasedAudiences=False)
ALWAYS = ["ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE", "ENABLE_PUBLISHER_DATASET_VALIDATION",
          "FIXED_VALIDATION_DROP_DUPLICATES_BUG"]


def payload(**changes):
    p = dict(id="room", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a", publisherEmails=["p@p"],
             advertiserEmails=["a@a"], observerEmails=[], agencyEmails=[], **SWITCHES_OFF,
             authenticationRootCertificatePem="PEM", matchingIdFormat="STRING",
             driverEnclaveSpecification=dict(ENCLAVE, id="driver"), pythonEnclaveSpecification=dict(ENCLAVE, id="python"))
    p.update(changes)
    return p


def create(version, **changes):
    return json.loads(m.create_ab_media_dav_serialized(json.dumps({version: payload(**changes)})))["v0"]


def pandas_fix(version):
    return ["FIXED_VALIDATION_DROP_DUPLICATES_BUG_PANDAS"] if version >= "v5" else []


@pytest.mark.parametrize("version", VERSIONS)
def test_creation(version):
    room = create(version, enableDropInvalidRows=False, enableRateLimitingOnPublishDataset=False)
    assert room["features"] == ALWAYS + pandas_fix(version)
    assert list(room["compute"]) == [version]
    record = room["compute"][version]
    assert (record["rateLimitPublishDataWindowSeconds"], record["rateLimitPublishDataNumPerWindow"]) == (604800, 10)
    assert [f["name"] for f in room["consumes"]["optional"]] == [
        "DROP_INVALID_ROWS", "DEMOGRAPHICS_DATA", "EMBEDDINGS_DATA", "SEGMENTS_DATA", "MULTIPLE_MATCHING_ID"]
    assert len(room["consumes"]["required"]["and"]) == 3

    everything = create(version, enableDebugMode=True, enableInsights=True, enableLookalikeAudiences=True,
                        enableRemarketing=True, enableDataPartner=True, enableHideAbsoluteValuesFromInsights=True,
                        enableRuleBasedAudiences=True, modelEvaluation={"preScopeMerge": [], "postScopeMerge": []},
                        enableAdvertiserAudienceDownload=True, hashMatchingIdWith="SHA256_HEX",
                        rateLimitPublishDataWindowSeconds=0, dataPartnerEmails=[])
    assert everything["features"] == [
        "ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_INSIGHTS", "ENABLE_REMARKETING", "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET",
        "ENABLE_HIDE_ABSOLUTE_AUDIENCE_SIZES", "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_DEBUG_MODE",
        "ENABLE_DATA_PARTNER", "ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE",
        "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_RULE_BASED_AUDIENCES", "ENABLE_DROP_INVALID_ROWS",
        "ENABLE_PUBLISHER_DATASET_VALIDATION", "FIXED_VALIDATION_DROP_DUPLICATES_BUG"] + pandas_fix(version)
    required = everything["consumes"]["required"]["and"]
    assert len(required) == 5
    assert required[4]["has"]["details"] == {"type": "PROPERTY", "value": "SHA256_HEX"}
    assert everything["compute"][version]["rateLimitPublishDataWindowSeconds"] == 0
    assert everything["compute"][version]["dataPartnerEmails"] == []


@pytest.mark.parametrize("change, text", [
    ({"enableDropInvalidRows": None}, "invalid type: null, expected a boolean"),
    ({"rateLimitPublishDataWindowSeconds": 4294967296}, "invalid value"),
    ({"name": None}, "invalid type: null, expected a string"),
])
def test_creation_reader_refusals(change, text):
    with pytest.raises(OSError) as e:
        m.create_ab_media_dav_serialized(json.dumps({"v6": payload(**change)}))
    assert text in str(e.value)


@pytest.mark.parametrize("version", VERSIONS)
def test_creation_record_forms(version):
    name = "CreateAbMediaV" + version[1:]
    for document, text in ((f'{{"{version}":"x"}}', f'invalid type: string "x", expected struct {name}'),
                           (f'{{"{version}":[]}}', f"invalid length 0, expected struct {name} with 27 elements"),
                           (f'{{"{version}":{{}}}}', "missing field `id`")):
        with pytest.raises(OSError) as e:
            m.create_ab_media_dav_serialized(document)
        assert text in str(e.value)
    members = ["id", "name", "mainPublisherEmail", "mainAdvertiserEmail", "publisherEmails", "advertiserEmails",
               "observerEmails", "agencyEmails"]
    array = [payload()[k] for k in members] + [None] + [False] * 7
    with pytest.raises(OSError) as e:  # 16 or 17 values: the two defaulted members do not end it
        m.create_ab_media_dav_serialized(json.dumps({version: array + [True]}))
    assert f"invalid length 18, expected struct {name} with 27 elements" in str(e.value)


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE_DIR, tmp_path_factory.mktemp("protos"))


@pytest.mark.parametrize("version", VERSIONS)
def test_compiled_rooms(pb, version):
    plain = CompiledRoom(m.compile_ab_media_dav_serialized(m.create_ab_media_dav_serialized(
        json.dumps({version: payload()}))), pb)
    assert plain.ids()[0] == "config.json"
    assert plain.static("config.json") == (b'{"modelEvaluation":null,"enableDebugMode":false,"enableRemarketing":false,'
                                           b'"enableInsights":false,"enableLookalikeAudiences":false,'
                                           b'"enableHideAbsoluteAudienceSizes":false,"enableRuleBasedAudiences":false}')
    assert plain.ids()[-1].startswith("permission_zantrel_")
    assert plain.element("embeddings").compute_node.HasField("rate_limiting")  # rate limiting unless switched off
    archive = plain.static("zt_media_dav")
    assert archive == (SOURCE_DIR / "assets" / "ab_media" / ("v7" if version == "v7" else "v4") /
                       "zt_media_dav.tar.gz").read_bytes()
    lookalike = CompiledRoom(m.compile_ab_media_dav_serialized(m.create_ab_media_dav_serialized(
        json.dumps({version: payload(enableLookalikeAudiences=True, enableAdvertiserAudienceDownload=True)}))), pb)
    for node in ("create_audience_user_list_lal", "get_audience_user_list_for_advertiser", "generate_audience.json"):
        assert node in lookalike.ids()
    image = lookalike.image("get_audience_user_list_for_advertiser_lal")
    assert list(image.command) == ["bash", "/input/env_activation.sh", "/input/run.py"]
    assert [p.WhichOneof("permission") for p in lookalike.permissions("permission_advertiser_a@a")][:2] == [
        "execute_compute_permission", "retrieve_compute_result_permission"]


@pytest.mark.parametrize("version", VERSIONS)
def test_upgrade_to_v7(version):
    document = m.create_ab_media_dav_serialized(json.dumps({version: payload(enableInsights=True)}))
    upgraded = json.loads(m.upgrade_ab_media_dav_to_latest(document))["v0"]
    before = json.loads(document)["v0"]
    assert upgraded["compute"] == {"v7": before["compute"][version]}
    assert (upgraded["features"], upgraded["consumes"]) == (before["features"], before["consumes"])
    # The v7 compiler compiles the upgraded room.
    assert m.compile_ab_media_dav_serialized(json.dumps({"v0": upgraded}))[:1] != b""


def test_role_failures():
    with pytest.raises(OSError) as e:
        m.compile_ab_media_dav_serialized(m.create_ab_media_dav_serialized(json.dumps(
            {"v7": payload(enableDataPartner=True)})))
    assert str(e.value).endswith("Data partner emails not provided")
    with pytest.raises(OSError) as e:
        m.compile_ab_media_dav_serialized(m.create_ab_media_dav_serialized(json.dumps(
            {"v5": payload(advertiserEmails=[], publisherEmails=[])})))
    assert str(e.value).endswith("User a@a is set as the main advertiser, however is not listed in the advertiser list []")
