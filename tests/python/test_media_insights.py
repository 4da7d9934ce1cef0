"""The seven media insights functions: rooms created, compiled, upgraded and asked for their
features and requirements; requests compiled into driver requests and the driver's answers
decoded. Compiled messages are read with the reference protobuf runtime."""
import copy
import json
import os
import sys
from pathlib import Path

import pytest
from google.protobuf.internal.encoder import _VarintBytes

import zantrel_dav_compiler._zrc_py as m

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
from compiled import CompiledRoom, delimited, load_protos  # noqa: E402
from create_input import create_input  # noqa: E402

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
PAYLOAD = dict(id="room-1", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
               publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=["o@o"], agencyEmails=[],
               enableDebugMode=False, enableInsights=False, enableLookalike=False, enableRetargeting=False,
               authenticationRootCertificatePem="-----BEGIN CERTIFICATE-----",
               driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
               pythonEnclaveSpecification=dict(ENCLAVE, id="python", workerProtocol=2), matchingIdFormat="EMAIL")
VERSIONS = ["v0", "v1", "v2", "v3", "v4", "v5"]
NEWEST = "v5"


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE, tmp_path_factory.mktemp("protos"))


def payload(version, **switches):
    return create_input(PAYLOAD, version, **switches)


def created(version, **switches):
    return m.create_media_insights_dav_serialized(payload(version, **switches))


def error_of(call, *args):
    with pytest.raises(OSError) as raised:
        call(*args)
    return str(raised.value)


# ---- rooms ---------------------------------------------------------------------------------------

@pytest.mark.parametrize("version", VERSIONS)
def test_created_room_compiles(pb, version):
    document = created(version, enableLookalike=True, enableInsights=True, enableDebugMode=True,
                       modelEvaluation={"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": []})
    assert list(json.loads(document)["v0"]["compute"]) == [version]
    data = m.compile_media_insights_dav_serialized(document)
    room = CompiledRoom(data, pb)
    assert (room.data_room.id, room.data_room.name, room.data_room.description) == ("room-1", "Room", "Room")
    assert room.data_room.governance_protocol.WhichOneof("policy") == "affected_data_owners_approve_policy"
    ids = room.ids()
    assert ids[:4] == ["lm_dav_config.json", "zt_media_dav", "attestation_specification-driver",
                       "attestation_specification-python"]
    users = ["authentication_method", "permission_advertiser_a@a", "permission_publisher_p@p", "permission_observer_o@o"]
    # From v3 on the model quality report is the platform's model quality service's.
    if version >= "v3":
        users.append("permission_zantrel_model-quality-service@zantrel.com")
    assert ids[-len(users):] == users
    assert room.element("attestation_specification-driver").WhichOneof("element") == "attestation_specification"
    config = json.loads(room.static("lm_dav_config.json"))
    assert config["modelEvaluation"] == {"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": []}
    assert config["enableDebugMode"] and config["enableLookalike"] and not config["enableRetargeting"]
    assert ("hideAbsoluteValuesFromInsights" in config) == (version != "v0")
    assert ("enableExclusionTargeting" in config) == (version >= "v3")
    # Creation switched publication rate limits on, with the default window.
    window = room.element("matching").compute_node.rate_limiting.window
    assert (window.time_window_seconds, window.num_max_executions) == (604800, 10)
    scores = room.element("score_users").compute_node.branch
    assert (scores.attestation_specification_id, scores.protocol.version) == ("attestation_specification-python", 2)
    image = room.image("score_users")
    assert list(image.command) == ["python3", "/input/run.py"]
    assert not image.HasField("minimum_container_memory_size") and image.enable_logs_on_success
    assert image.enable_logs_on_error
    assert "score_users_timer_report" in ids and "retrieve_model_quality_report" in ids
    assert room.image("overlap_basic").HasField("minimum_container_memory_size") == (version < "v4")
    observer = [p.WhichOneof("permission") for p in room.permissions("permission_observer_o@o")]
    assert "leaf_crud_permission" not in observer and "update_data_room_status_permission" not in observer
    auth = room.element("authentication_method").authentication_method
    assert auth.zt_pki.root_certificate_pem == b"-----BEGIN CERTIFICATE-----"


@pytest.mark.parametrize("version", ["v2", "v5"])
def test_data_partners_from_v2(pb, version):
    document = created(version, enableDataPartner=True, dataPartnerEmails=["d@d"])
    room = CompiledRoom(m.compile_media_insights_dav_serialized(document), pb)
    assert room.ids()[-1] == "permission_data_partner_d@d"
    leaves = [p.leaf_crud_permission.leaf_node_id for p in room.permissions("permission_data_partner_d@d")
              if p.WhichOneof("permission") == "leaf_crud_permission"]
    assert leaves == ["audiences"]
    assert error_of(m.compile_media_insights_dav_serialized, created(version, enableDataPartner=True)) == (
        "Failed to compile Media Insights DAV: Data partner emails not provided")


def test_features_of_the_newest_versions():
    assert m.get_media_insights_dav_features_serialized(created("v5", enableExclusionTargeting=True)) == [
        "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS", "ENABLE_EXCLUDE_SEED_AUDIENCE",
        "ENABLE_BATCHED_XGB_TRAINING", "ENABLE_UPDATED_INSIGHTS_PRIVACY_POLICY", "ENABLE_EXCLUSION_TARGETING",
        "ENABLE_EXTENDED_LAL_QUALITY_STATS", "FIXED_SEED_AUDIENCE_SIZE_FILTER_BUG"]
    assert error_of(m.create_media_insights_dav_serialized, payload("v3", enableExclusionTargeting=None)).startswith(
        "Failed to create Media Insights DAV: invalid type: null, expected a boolean at line 1 column ")


def test_features_and_requirements():
    document = created("v1", enableInsights=True, enableRateLimitingOnPublishDataset=False,
                       hashMatchingIdWith="SHA256_HEX")
    assert m.get_media_insights_dav_features_serialized(document) == [
        "ENABLE_INSIGHTS", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS", "ENABLE_EXCLUDE_SEED_AUDIENCE"]
    requirements = m.get_media_insights_data_room_requirements_serialized(document)
    assert isinstance(requirements, str)
    tree = json.loads(requirements)["required"]["and"]
    assert [t["has"]["name"] for t in tree] == ["MATCHING_DATA", "SEGMENTS_DATA", "MATCHING_DATA_USER_ID_FORMAT",
                                                "MATCHING_DATA_USER_ID_HASHING_ALGORITHM"]
    assert tree[-1]["has"]["details"] == {"type": "PROPERTY", "value": "SHA256_HEX"}
    # A room whose computation is unknown answers, and does not compile.
    unknown = json.dumps({"v0": {"features": ["X", "X"], "consumes": {"optional": []}, "compute": {"v9": {}}}})
    assert m.get_media_insights_dav_features_serialized(unknown) == ["X", "X"]
    assert m.get_media_insights_data_room_requirements_serialized(unknown) == '{"optional":[],"required":null}'
    assert error_of(m.compile_media_insights_dav_serialized, unknown) == (
        "Failed to compile Media Insights DAV: Unknown media insights computation definition")
    empty = json.dumps({"v0": {"features": [], "consumes": {"optional": []}, "compute": None}})
    assert m.get_media_insights_dav_features_serialized(empty) == []


def test_upgrade():
    document = json.loads(created("v0", rateLimitPublishDataWindowSeconds=60))
    document["v0"]["features"].append("ENABLE_TIMER_REPORT")
    document["v0"]["compute"]["v0"].pop("rateLimitPublishDataNumPerWindow")
    document["v0"]["extra"] = [1]
    upgraded = json.loads(m.upgrade_media_insights_dav_to_latest(json.dumps(document)))
    assert upgraded["v0"]["features"] == document["v0"]["features"]
    assert upgraded["v0"]["consumes"] == document["v0"]["consumes"]
    compute = upgraded["v0"]["compute"][NEWEST]
    expected = dict(document["v0"]["compute"]["v0"], dataPartnerEmails=None, rateLimitPublishDataNumPerWindow=10)
    assert compute == expected
    assert list(compute)[8] == "dataPartnerEmails"
    # v2 to v5 keep their data partners.
    v2 = json.loads(created("v2", dataPartnerEmails=["d1@d", "d2@d"]))
    assert json.loads(m.upgrade_media_insights_dav_to_latest(json.dumps(v2)))["v0"]["compute"][NEWEST] == \
        v2["v0"]["compute"]["v2"]
    # The newest version comes back as it was, in the written form.
    newest = created(NEWEST)
    assert m.upgrade_media_insights_dav_to_latest(newest) == newest
    assert m.upgrade_media_insights_dav_to_latest(" " + json.dumps(json.loads(newest), indent=2)) == newest


@pytest.mark.parametrize("text, message", [
    ("{", 'Failed to decode input: Error("EOF while parsing a value", line: 1, column: 1)'),
    ('{"v1": {}}', 'Failed to decode input: Error("unknown variant `v1`, expected `v0`", line: 1, column: 5)'),
    (json.dumps({"v0": {"features": [], "consumes": {"optional": []}, "compute": None}}),
     "Failed to upgrade Media Insights DAV: Cannot convert an unknown compute payload to a next version"),
    (json.dumps({"v0": {"features": [], "consumes": {"optional": []}, "compute": {"v6": {}}}}),
     "Failed to upgrade Media Insights DAV: Cannot convert an unknown compute payload to a next version"),
])
def test_upgrade_failures(text, message):
    assert error_of(m.upgrade_media_insights_dav_to_latest, text) == message


@pytest.mark.parametrize("call, text, message", [
    (m.compile_media_insights_dav_serialized, "{",
     "Failed to compile Media Insights DAV: EOF while parsing a value at line 1 column 1"),
    (m.create_media_insights_dav_serialized, '{"v6": {}}', "Failed to create Media Insights DAV: unknown variant "
     "`v6`, expected one of `v0`, `v1`, `v2`, `v3`, `v4`, `v5` at line 1 column 5"),
    (m.create_media_insights_dav_serialized, payload("v1", hideAbsoluteValuesFromInsights=None)[:-1] + "}",
     "Failed to create Media Insights DAV: invalid type: null, expected a boolean"),
    (m.get_media_insights_dav_features_serialized, '{"v0": [[], [[], null]]}',
     "Failed to get features for MIDCR: invalid length 2, expected struct MediaInsightsDavInner with 3 elements"),
    (m.get_media_insights_data_room_requirements_serialized, '{"v0": {"features": [], "consumes": {}, "compute": 1}}',
     "Failed to get requirements for MIDCR: missing field `optional`"),
])
def test_room_failures(call, text, message):
    assert error_of(call, text).startswith(message)


def test_role_failures():
    unlisted = created("v1", advertiserEmails=["x@a"])
    assert error_of(m.compile_media_insights_dav_serialized, unlisted) == (
        'Failed to compile Media Insights DAV: User a@a is set as the main advertiser, however is not listed in the '
        'advertiser list ["x@a"]')
    twice = created("v0", observerEmails=["p@p"])
    assert error_of(m.compile_media_insights_dav_serialized, twice) == (
        "Failed to compile Media Insights DAV: User p@p cannot have multiple roles")


# ---- requests ------------------------------------------------------------------------------------

USER_AUTH = _VarintBytes(4) + bytes([0x0A, 0x02, 0x0A, 0x00])  # a Pki with an empty certificate chain


def request(pb, document):
    return delimited(pb.rnx.RnxRequest, m.compile_media_insights_request_serialized(json.dumps(document), USER_AUTH))


def test_publish_data_room(pb):
    room = json.loads(created("v2", enableRetargeting=True))
    room["v0"]["ignored"] = True
    out = request(pb, {"publishDataRoom": {"dataRoom": room, "showOrganizationLogo": True, "requirePassword": False}})
    assert out.HasField("user_auth") and out.user_auth.HasField("pki")
    create = out.create_data_room_request
    assert create.data_room == delimited(pb.data_room.DataRoom, m.compile_media_insights_dav_serialized(json.dumps(room)))
    assert create.high_level_representation.decode() == created("v2", enableRetargeting=True)
    assert create.creation_settings == bytes([0x04, 0x10, 0x01, 0x20, 0x04])
    settings = delimited(pb.rnx.DataRoomCreationSettings, create.creation_settings)
    assert (settings.show_organization_logo, settings.require_password, settings.data_room_kind) == (True, False, 4)


def test_requests(pb):
    publish = request(pb, {"publishActivatedAudiencesConfig": {"dataRoomIdHex": "0A0b", "datasetHashHex": "ff",
                                                               "encryptionKeyHex": "", "scopeIdHex": "01"}})
    p = publish.publish_dataset_request
    assert (p.data_room_id, p.dataset_hash, p.leaf_id, p.encryption_key, p.scope_id) == (
        b"\x0a\x0b", b"\xff", "activated_audiences.json", b"", b"\x01")
    withdraw = request(pb, {"unpublishPublisherUsersDataset": ["ab"]}).remove_published_dataset_request
    assert (withdraw.data_room_id, withdraw.leaf_id) == (b"\xab", "matching")
    assert request(pb, {"retrievePublishedDatasets": [""]}).WhichOneof("rnx_request") == "retrieve_published_datasets_request"
    assert request(pb, {"retrieveDataRoom": ["aa"]}).retrieve_data_room_request.data_room_id == b"\xaa"
    run = request(pb, {"getAudienceUserList": {"dataRoomIdHex": "aa", "scopeIdHex": "bb",
                                               "requestedAudience": {"audience_type": "sports",
                                                                     "activation_type": "lookalike", "reach": 10}}})
    execute = run.execute_compute_request
    assert list(execute.compute_node_ids) == ["get_audience_user_list"] and not execute.is_dry_run
    assert dict(execute.parameters) == {
        "requested_audience.json": b'{"audience_type":"sports","activation_type":"lookalike","reach":10.0}'}
    insights = request(pb, {"computeInsights": {"scopeIdHex": "bb", "dataRoomIdHex": "aa"}}).execute_compute_request
    assert (list(insights.compute_node_ids), insights.scope_id, dict(insights.parameters)) == (
        ["compute_insights"], b"\xbb", {})


@pytest.mark.parametrize("document, user_auth, message", [
    ({"retrieveDataRoom": ["abc"]}, USER_AUTH, "Odd number of digits"),
    ({"retrieveDataRoom": ["zz"]}, b"", "Invalid character 'z' at position 0"),
    ({"retrieveDataRoom": ["ab"]}, b"", "failed to decode Protobuf message: "),
    ({"computeInsights": {"dataRoomIdHex": ""}}, USER_AUTH, "missing field `scopeIdHex` at line 1 column 41"),
    ({"getAudienceUserList": ["", "", ["a", "b", 1e39]]}, USER_AUTH,
     "invalid value: floating point `1e39`, expected f32"),
])
def test_request_failures(document, user_auth, message):
    text = error_of(m.compile_media_insights_request_serialized, json.dumps(document), user_auth)
    assert text.startswith("Failed to compile MIDCR request: " + message)


# ---- responses -----------------------------------------------------------------------------------

def answered(pb, document, **arm):
    response = pb.rnx.RnxResponse(**arm).SerializeToString()
    return m.decompile_media_insights_response_serialized(json.dumps(document), _VarintBytes(len(response)) + response)


def test_responses(pb):
    rnx = pb.rnx
    assert answered(pb, {"computeOverlapStatistics": ["", ""]},
                    execute_compute_response=rnx.ExecuteComputeResponse(job_id=b"\xff\x01")) == (
        '{"computeOverlapStatistics":{"computeNodeName":"compute_overlap_statistics","jobIdHex":"ff01"}}')
    room = created("v1")
    publish = {"publishDataRoom": {"dataRoom": json.loads(room), "showOrganizationLogo": False,
                                   "requirePassword": False}}
    assert answered(pb, publish, create_data_room_response=rnx.CreateDataRoomResponse(data_room_id=b"\xab")) == (
        '{"publishDataRoom":{"dataRoomId":"ab"}}')
    datasets = rnx.RetrievePublishedDatasetsResponse(published_datasets=[
        rnx.PublishedDataset(leaf_id="segments", dataset_hash=b"\x01"),
        rnx.PublishedDataset(leaf_id="segments", dataset_hash=b"\x02")])
    assert json.loads(answered(pb, {"retrievePublishedDatasets": [""]}, retrieve_published_datasets_response=datasets)) == {
        "retrievePublishedDatasets": {"advertiserDatasetHashHex": None, "publisherDatasetHashHex": None,
                                      "demographicsDatasetHashHex": None, "segmentsDatasetHashHex": "02",
                                      "embeddingsDatasetHashHex": None}}
    assert answered(pb, {"publishSegmentsDataset": ["", "", "", ""]},
                    publish_dataset_response=rnx.PublishDatasetResponse()) == '{"publishSegmentsDataset":{}}'

    data_room = delimited(pb.data_room.DataRoom, m.compile_media_insights_dav_serialized(room))
    retrieved = rnx.RetrieveDataRoomResponse(data_room=data_room,
                                             high_level_representation=json.dumps(json.loads(room), indent=1).encode())
    assert answered(pb, {"retrieveDataRoom": [""]}, retrieve_data_room_response=retrieved) == (
        '{"retrieveDataRoom":{"dataRoom":' + room + "}}")
    retrieved.data_room.name = "Changed"
    with pytest.raises(OSError) as e:
        answered(pb, {"retrieveDataRoom": [""]}, retrieve_data_room_response=retrieved)
    assert str(e.value).startswith("Failed to decompile MIDCR response: The recompiled Media DAV representation did "
                                   "not reproduce, verification failed\nGot:\n")


@pytest.mark.parametrize("document, arm, message", [
    ({"computeInsights": ["", ""]}, {}, "rnx_response not set"),
    ({"computeInsights": ["", ""]}, {"failure": "enclave says no"}, "enclave says no"),
    ({"computeInsights": ["", ""]}, {"publish_dataset_response": {}}, "Unexpected RnxResponse, cannot decompile as MediaResponse"),
    ({"retrieveDataRoom": [""]}, {"retrieve_data_room_response": {}}, "data_room not set"),
    ({"publishDataRoom": ["", False, False]}, {}, "unknown variant"),
])
def test_response_failures(pb, document, arm, message):
    with pytest.raises(OSError) as e:
        answered(pb, document, **arm)
    assert str(e.value).startswith("Failed to decompile MIDCR response: " + message)


def test_validation_errors_are_one_line(pb):
    refusal = pb.rnx.DataRoomValidationError(message="Invalid", compute_node_id="n", permission_index=3)
    publish = {"publishDataRoom": {"dataRoom": json.loads(created("v0")), "showOrganizationLogo": False,
                                   "requirePassword": False}}
    with pytest.raises(OSError) as e:
        answered(pb, publish, create_data_room_response=pb.rnx.CreateDataRoomResponse(data_room_validation_error=refusal))
    assert str(e.value) == "Failed to decompile MIDCR response: Invalid, compute_node_id: n, permission_index: 3"
