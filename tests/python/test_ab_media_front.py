"""The seven Audience Builder room functions: rooms created, upgraded and asked for their features
and requirements; requests compiled into driver requests and the driver's answers decoded, read
with the reference protobuf runtime; each failure behind its function's prefix."""
import json
import os
import sys
from pathlib import Path

import pytest
from google.protobuf.internal.encoder import _VarintBytes

import zantrel_dav_compiler._zrc_py as m

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
from compiled import delimited, load_protos  # noqa: E402

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
PAYLOAD = dict(id="room-1", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
               publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=["o@o"], agencyEmails=[],
               enableDebugMode=False, enableInsights=False, enableLookalikeAudiences=False, enableRemarketing=False,
               enableDataPartner=False, enableHideAbsoluteValuesFromInsights=False, enableRuleBasedAudiences=False,
               authenticationRootCertificatePem="-----BEGIN CERTIFICATE-----",
               driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
               pythonEnclaveSpecification=dict(ENCLAVE, id="python", workerProtocol=2), matchingIdFormat="EMAIL")
USER_AUTH = _VarintBytes(4) + bytes([0x0A, 0x02, 0x0A, 0x00])  # a Pki with an empty certificate chain
UNKNOWN = json.dumps({"v0": {"features": ["A"], "consumes": {"optional": []}, "compute": {"v9": {}}}})


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE, tmp_path_factory.mktemp("protos"))


def created(version, **members):
    return m.create_ab_media_dav_serialized(json.dumps({version: dict(PAYLOAD, **members)}))


def error_of(call, *args):
    with pytest.raises(OSError) as raised:
        call(*args)
    return str(raised.value)


@pytest.mark.parametrize("version", ["v0", "v1"])
def test_created_rooms(version):
    room = created(version, enableInsights=True, enableRateLimitingOnPublishDataset=None,
                   modelEvaluation={"preScopeMerge": [], "postScopeMerge": ["JACCARD"]})
    assert m.get_ab_media_dav_features_serialized(room) == [
        "ENABLE_INSIGHTS", "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_MODEL_PERFORMANCE_EVALUATION",
        "ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE"]
    required = json.loads(m.get_ab_media_data_room_requirements_serialized(room))["required"]["and"]
    assert [term["has"]["name"] for term in required] == [
        "MATCHING_DATA", "SEGMENTS_DATA", "MATCHING_DATA_USER_ID_FORMAT", "MATCHING_DATA_USER_ID_HASHING_ALGORITHM"]
    compute = json.loads(room)["v0"]["compute"]
    assert list(compute) == [version]
    assert compute[version]["modelEvaluation"] == {"preScopeMerge": [], "postScopeMerge": ["JACCARD"]}
    assert (compute[version]["rateLimitPublishDataWindowSeconds"], compute[version]["rateLimitPublishDataNumPerWindow"]) == (
        604800, 10)


def test_room_failures():
    assert error_of(m.create_ab_media_dav_serialized, json.dumps({"v1": dict(PAYLOAD, id=None)})) == (
        "Failed to create Audience Builder DAV: invalid type: null, expected a string at line 1 column 18")
    assert error_of(m.create_ab_media_dav_serialized, '{"v8":{}}') == (
        "Failed to create Audience Builder DAV: unknown variant `v8`, expected one of `v0`, `v1`, `v2`, `v3`, `v4`, "
        "`v5`, `v6`, `v7` at line 1 column 5")
    # A room whose computation is unknown still answers for its features and requirements.
    assert m.get_ab_media_dav_features_serialized(UNKNOWN) == ["A"]
    assert m.get_ab_media_data_room_requirements_serialized(UNKNOWN) == '{"optional":[],"required":null}'
    assert error_of(m.compile_ab_media_dav_serialized, UNKNOWN) == (
        "Failed to compile Audience Builder DAV: Unknown media insights computation definition")
    assert error_of(m.get_ab_media_dav_features_serialized, "[") == (
        "Failed to get features for Audience Builder DAV: expected value at line 1 column 1")
    assert error_of(m.get_ab_media_data_room_requirements_serialized, "{}") == (
        "Failed to get requirements for Audience Builder DAV: expected value at line 1 column 2")


def test_upgrade():
    room = json.loads(created("v0", enableLookalikeAudiences=True, hashMatchingIdWith="SHA256_HEX"))
    room["v0"]["features"] = ["B", "A", "B"]
    upgraded = json.loads(m.upgrade_ab_media_dav_to_latest(json.dumps(room)))
    [newest] = upgraded["v0"]["compute"]
    assert newest > "v0"
    assert upgraded["v0"]["compute"][newest] == room["v0"]["compute"]["v0"]
    assert (upgraded["v0"]["features"], upgraded["v0"]["consumes"]) == (room["v0"]["features"], room["v0"]["consumes"])
    again = m.upgrade_ab_media_dav_to_latest(json.dumps(upgraded))
    assert json.loads(again) == upgraded
    assert error_of(m.upgrade_ab_media_dav_to_latest, UNKNOWN) == (
        "Failed to upgrade Audience Builder DAV: Cannot convert an unknown compute payload to a next version")
    assert error_of(m.upgrade_ab_media_dav_to_latest, '{"v0":5}') == (
        'Failed to decode input: Error("invalid type: integer `5`, expected struct AbMediaDavInner", line: 1, column: 7)')


# ---- requests ------------------------------------------------------------------------------------

def request(pb, document):
    return delimited(pb.rnx.RnxRequest, m.compile_ab_media_request_serialized(json.dumps(document), USER_AUTH))


def test_requests(pb):
    publish = request(pb, {"publishAudiencesJson": {"dataRoomIdHex": "0A0b", "datasetHashHex": "ff",
                                                    "encryptionKeyHex": "", "scopeIdHex": "01"}})
    assert publish.HasField("user_auth") and publish.user_auth.HasField("pki")
    p = publish.publish_dataset_request
    assert (p.data_room_id, p.dataset_hash, p.leaf_id, p.encryption_key, p.scope_id) == (
        b"\x0a\x0b", b"\xff", "audiences.json", b"", b"\x01")
    withdraw = request(pb, {"unpublishAudiencesDataset": ["ab"]}).remove_published_dataset_request
    assert (withdraw.data_room_id, withdraw.leaf_id) == (b"\xab", "audiences")
    assert request(pb, {"retrieveDataRoom": ["aa"]}).retrieve_data_room_request.data_room_id == b"\xaa"
    audience = {"kind": "advertiser", "id": "seed", "audience_type": "sports"}
    generate = {"target_ref": "seed", "audiences": []}
    lal = {"target_ref": "seed", "audiences": [audience]}
    run = request(pb, {"runCreateAudienceUserListLal": {"dataRoomIdHex": "aa", "scopeIdHex": "bb",
                                                        "generateAudience": generate, "lalAudience": lal}})
    execute = run.execute_compute_request
    assert list(execute.compute_node_ids) == ["run_create_audience_user_list_lal"] and not execute.is_dry_run
    assert list(execute.parameters) == ["generate_audience.json", "lal_audience.json"]
    assert execute.parameters["generate_audience.json"] == b'{"target_ref":"seed","audiences":[]}'
    assert json.loads(execute.parameters["lal_audience.json"])["audiences"][0]["id"] == "seed"
    report = request(pb, {"pythonEnvReport": ["", ""]}).execute_compute_request
    assert (list(report.compute_node_ids), dict(report.parameters)) == (["zt_media_dav_python_env_report"], {})


@pytest.mark.parametrize("document, user_auth, message", [
    ({"retrieveDataRoom": ["abc"]}, USER_AUTH, "Odd number of digits"),
    ({"retrieveDataRoom": ["zz"]}, b"", "Invalid character 'z' at position 0"),
    ({"retrieveDataRoom": ["ab"]}, b"", "failed to decode Protobuf message: "),
    ({"computeInsights": {"dataRoomIdHex": ""}}, USER_AUTH, "missing field `scopeIdHex` at line 1 column 41"),
    ({"publishDataRoom": {"dataRoom": json.loads(UNKNOWN), "showOrganizationLogo": False, "requirePassword": False}},
     b"", "Unknown media insights computation definition"),
])
def test_request_failures(document, user_auth, message):
    text = error_of(m.compile_ab_media_request_serialized, json.dumps(document), user_auth)
    assert text.startswith("Failed to compile Audience Builder request: " + message)


# ---- responses -----------------------------------------------------------------------------------

def answered(pb, document, **arm):
    response = pb.rnx.RnxResponse(**arm).SerializeToString()
    return m.decompile_ab_media_response_serialized(json.dumps(document), _VarintBytes(len(response)) + response)


def test_responses(pb):
    rnx = pb.rnx
    assert answered(pb, {"getMatchingValidationReport": ["", ""]},
                    execute_compute_response=rnx.ExecuteComputeResponse(job_id=b"\xff\x01")) == (
        '{"getMatchingValidationReport":{"computeNodeName":"matching_validation_report","jobIdHex":"ff01"}}')
    datasets = rnx.RetrievePublishedDatasetsResponse(published_datasets=[
        rnx.PublishedDataset(leaf_id="segments", dataset_hash=b"\x01"),
        rnx.PublishedDataset(leaf_id="audiences.json", dataset_hash=b"\x03"),
        rnx.PublishedDataset(leaf_id="segments", dataset_hash=b"\x02")])
    assert json.loads(answered(pb, {"retrievePublishedDatasets": [""]}, retrieve_published_datasets_response=datasets)) == {
        "retrievePublishedDatasets": {"audiencesDatasetHashHex": None, "matchingDatasetHashHex": None,
                                      "demographicsDatasetHashHex": None, "segmentsDatasetHashHex": "02",
                                      "embeddingsDatasetHashHex": None}}
    assert answered(pb, {"unpublishEmbeddingsDataset": [""]},
                    unpublish_dataset_response=rnx.UnpublishDatasetResponse()) == '{"unpublishEmbeddingsDataset":{}}'
    assert error_of(lambda: answered(pb, {"computeInsights": ["", ""]},
                                     publish_dataset_response=rnx.PublishDatasetResponse())) == (
        "Failed to decompile Audience Builder response: Unexpected RnxResponse, cannot decompile as AbMediaResponse")
    assert error_of(lambda: answered(pb, {"computeInsights": ["", ""]}, failure="no such room")) == (
        "Failed to decompile Audience Builder response: no such room")
