"""The six lookalike media functions: rooms created, compiled and asked for their features and
consumed datasets; requests compiled into driver requests and the driver's answers decoded.
Compiled messages are read with the reference protobuf runtime."""
import json
import os
import sys
from pathlib import Path

import pytest
from google.protobuf.internal.encoder import _VarintBytes

import zantrel_dav_compiler._zrc_py as m

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
from compiled import CompiledRoom, delimited, load_protos  # noqa: E402

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
PARTICIPANTS = dict(id="room-1", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
                    publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=["o@o"], agencyEmails=[],
                    authenticationRootCertificatePem="-----BEGIN CERTIFICATE-----",
                    driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
                    pythonEnclaveSpecification=dict(ENCLAVE, id="python", workerProtocol=2), matchingIdFormat="EMAIL")
LEGACY = dict(PARTICIPANTS, enableDownloadByPublisher=False, enableDownloadByAdvertiser=False,
              enableDownloadByAgency=False, enableOverlapInsights=False, enableAuditLogRetrieval=False,
              enableDevComputations=False)
# The folder of each room's package archive (assets/lookalike_media/README.md).
ARCHIVES = {"legacy v0": "legacy_v0", "legacy v1": "legacy_v1", "legacy v2": "legacy_v2", "v0": "legacy_v2",
            "v1": "compute_v1", "v2": "compute_v1", "v3": "compute_v3"}


def archive(room):
    return f"lookalike_media/{ARCHIVES[room]}/zt_media_dav.tar.gz"


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE, tmp_path_factory.mktemp("protos"))


def payload(version, **members):
    p = dict(PARTICIPANTS, enableAuditLogRetrieval=False, enableDevComputations=False)
    if version != "v0":
        p["enableDebugMode"] = False
    p.update(members)
    return json.dumps({"v3": {version: p}})


def created(version, **members):
    return m.create_lookalike_media_data_room_serialized(payload(version, **members))


def legacy(version, **members):
    return json.dumps({version: dict(LEGACY, **members)})


def error_of(call, *args):
    with pytest.raises(OSError) as raised:
        call(*args)
    return str(raised.value)


def compiled_room(pb, document):
    return CompiledRoom(m.compile_lookalike_media_data_room_serialized(document), pb)


# ---- rooms ---------------------------------------------------------------------------------------

# Each column of the asset table in assets/lookalike_media/README.md and a room that carries it;
# a model evaluation asks for the model quality report.
EVALUATION = {"modelEvaluation": {"preScopeMerge": ["JACCARD"], "postScopeMerge": []}}
COLUMNS = {"legacy_v0": legacy("v0"), "legacy_v1": legacy("v1"), "legacy_v2": legacy("v2"),
           "compute_v0": created("v0"), "compute_v1": created("v1", **EVALUATION),
           "compute_v2": created("v2", **EVALUATION), "compute_v3": created("v3", **EVALUATION)}


def asset_table():
    """{column: {static node: asset path or None}} as the README's table maps them."""
    rows = [line.strip("|").split("|") for line in (SOURCE / "assets" / "lookalike_media" / "README.md")
            .read_text().splitlines() if line.startswith("| ")]
    header = [c.strip() for c in rows[0]]
    assert header[0] == "static node" and header[1:] == list(COLUMNS)
    table = {column: {} for column in COLUMNS}
    for row in rows[1:]:
        cells = [c.strip() for c in row]
        if cells[0] == "room":
            break  # the next table: archives and their mounts
        previous = None
        for column, cell in zip(COLUMNS, cells[1:]):
            previous = previous if cell == "same" else (None if cell == "-" else cell)
            table[column][cells[0]] = previous
    return table


@pytest.mark.parametrize("column", COLUMNS)
def test_static_nodes_are_the_assets(pb, column):
    room = compiled_room(pb, COLUMNS[column])
    ids = set(room.ids())
    for node, path in asset_table()[column].items():
        if path is None:
            assert node not in ids, node
        else:
            assert room.static(node) == (SOURCE / "assets" / "lookalike_media" / path).read_bytes(), node


@pytest.mark.parametrize("room, document, config", [
    ("legacy v0", legacy("v0"), "media_data_room_config.json"),
    ("legacy v2", legacy("v2", hashMatchingIdWith="SHA256_HEX"), "media_data_room_config.json"),
    ("v0", created("v0"), "media_data_room_config.json"),
    ("v1", created("v1", enableDebugMode=True), "lm_dav_config.json"),
    ("v3", created("v3", **EVALUATION), "lm_dav_config.json"),
])
def test_rooms_compile(pb, room, document, config):
    compiled = compiled_room(pb, document)
    d = compiled.data_room
    assert (d.id, d.name, d.description) == ("room-1", "Room", "Room")
    assert d.governance_protocol.WhichOneof("policy") == "affected_data_owners_approve_policy"
    ids = compiled.ids()
    assert ids[:3] == ["attestation_specification-driver", "attestation_specification-python", "audiences"]
    assert ids[-2:] == ["permission_publisher_p@p", "permission_observer_o@o"]
    assert compiled.static("zt_media_dav") == (SOURCE / "assets" / archive(room)).read_bytes()
    assert config in ids
    containers = compiled.python_containers()
    assert [c.name for c in containers][-1] in ("compute_audience_sizes", "retrieve_model_quality_report")
    for c in containers:
        assert compiled.element(c.name).compute_node.branch.attestation_specification_id == "attestation_specification-python"
    if room in ("v1", "v3"):
        assert json.loads(compiled.static("lm_dav_config.json")) == {
            "modelEvaluation": json.loads(document)["v3"]["compute"][room].get("modelEvaluation"),
            "enableDebugMode": room == "v1"}
    auth = compiled.element("authentication_method").authentication_method
    assert auth.zt_pki.root_certificate_pem == b"-----BEGIN CERTIFICATE-----" and not auth.HasField("personal_pki")


def test_creation():
    room = json.loads(created("v3", enableRateLimitingOnPublishDataset=False, hashMatchingIdWith="SHA256_HEX",
                              rateLimitPublishDataNumPerWindow=3))
    wrapper = room["v3"]
    assert wrapper["features"] == ["ENABLE_TIMER_REPORT", "GENERATE_INSIGHTS_COMPUTATION", "NOISY_OUTPUTS"]
    assert [f["name"] for f in wrapper["consumes"]["optional"]] == [
        "DEMOGRAPHICS_DATA", "EMBEDDINGS_DATA", "MULTIPLE_MATCHING_ID"]
    assert wrapper["consumes"]["required"][3] == {
        "name": "MATCHING_DATA_USER_ID_HASHING_ALGORITHM", "details": {"type": "PROPERTY", "value": "SHA256_HEX"}}
    record = wrapper["compute"]["v3"]
    assert list(record) == ["id", "name", "mainPublisherEmail", "mainAdvertiserEmail", "publisherEmails",
                            "advertiserEmails", "observerEmails", "agencyEmails", "enableDebugMode",
                            "matchingIdFormat", "hashMatchingIdWith", "modelEvaluation",
                            "authenticationRootCertificatePem", "driverEnclaveSpecification",
                            "pythonEnclaveSpecification", "rateLimitPublishDataWindowSeconds",
                            "rateLimitPublishDataNumPerWindow"]
    assert (record["rateLimitPublishDataWindowSeconds"], record["rateLimitPublishDataNumPerWindow"]) == (604800, 3)
    assert json.loads(created("v0"))["v3"]["features"] == [
        "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "GENERATE_INSIGHTS_COMPUTATION"]
    # A legacy payload is the room: its record written back in its own order, the hashing as null.
    written = m.create_lookalike_media_data_room_serialized(legacy("v1"))
    assert json.loads(written) == {"v1": dict(LEGACY, hashMatchingIdWith=None)}
    assert list(json.loads(written)["v1"])[8:15] == [
        "enableDownloadByPublisher", "enableDownloadByAdvertiser", "enableDownloadByAgency", "enableOverlapInsights",
        "enableAuditLogRetrieval", "enableDevComputations", "authenticationRootCertificatePem"]


def test_features_and_consumed_datasets():
    for document in (legacy("v0"), legacy("v2"), created("v2")):
        assert json.loads(m.get_lookalike_media_data_room_consumed_datasets_serialized(document)) == {
            "optional": ["DEMOGRAPHICS_DATA", "EMBEDDINGS_DATA"], "required": ["MATCHING_DATA", "SEGMENTS_DATA"]}
    assert m.get_lookalike_media_data_room_features_serialized(legacy("v1")) == ["GENERATE_INSIGHTS_COMPUTATION"]
    unknown = json.dumps({"v3": {"features": [], "consumes": {"optional": [], "required": []}, "compute": {"v9": {}}}})
    assert m.get_lookalike_media_data_room_features_serialized(unknown) == []
    assert m.get_lookalike_media_data_room_consumed_datasets_serialized(
        lm_dav_serialized=unknown) == '{"optional":[],"required":[]}'
    assert error_of(m.compile_lookalike_media_data_room_serialized, unknown) == (
        "Failed to compile LAL DAV: Encountered an unknown compute version that is not known to this version of the "
        "compiler")


# A flag's details are read whole, as any JSON value, and refused where a read refuses it; a
# member that no record has is skipped by the JSON grammar alone.
@pytest.mark.parametrize("flag, datasets, refusal", [
    ('{"name":"A","details":{"type":"DATASET"},"note":1e400}', ["A"], None),
    ('{"name":"A","details":{"type":"DATASET"},"note":["\\udc00",]}', None, ("expected value", '",]', 3)),
    ('{"name":"A","details":{"type":"DATASET","note":1e400}}', None, ("number out of range", "1e400", 5)),
    ('{"name":"A","details":{"type":"DATASET","note":"\\udc00"}}', None,
     ("lone leading surrogate in hex escape", "dc00", 4)),
    ('{"name":"A","details":{"type":"X","value":[1,]}}', None, ("trailing comma", ",]", 2)),
])
def test_flags_read_their_details_whole_and_skip_other_members(flag, datasets, refusal):
    text = '{"v3":{"features":[],"consumes":{"optional":[%s],"required":[]},"compute":{"v9":{}}}}' % flag
    if refusal is None:
        assert json.loads(m.get_lookalike_media_data_room_consumed_datasets_serialized(text)) == {
            "optional": datasets, "required": []}
    else:
        message, near, past = refusal
        column = text.index(near) + past
        assert error_of(m.get_lookalike_media_data_room_consumed_datasets_serialized, text) == (
            f"Failed to get consumed datasets for LMDCR: {message} at line 1 column {column}")


@pytest.mark.parametrize("call, text, message", [
    (m.create_lookalike_media_data_room_serialized, '{"v4":{}}',
     "Failed to create LAL DAV: unknown variant `v4`, expected one of `v0`, `v1`, `v2`, `v3` at line 1 column 5"),
    (m.compile_lookalike_media_data_room_serialized, "{", "Failed to compile LAL DAV: EOF while parsing a value at line 1 column 1"),
    (m.get_lookalike_media_data_room_features_serialized, '{"v3":{}}',
     "Failed to get features for LMDCR: missing field `features` at line 1 column 8"),
    (m.get_lookalike_media_data_room_consumed_datasets_serialized, '"v3"',
     "Failed to get consumed datasets for LMDCR: invalid type: unit variant, expected newtype variant"),
])
def test_room_failures(call, text, message):
    assert error_of(call, text).startswith(message)


def test_argument_kinds():
    with pytest.raises(TypeError, match="argument 'input'"):
        m.compile_lookalike_media_data_room_serialized(b"{}")
    with pytest.raises(TypeError, match="argument 'user_auth_serialized'"):
        m.compile_lookalike_media_request_serialized("{}", "")
    with pytest.raises(TypeError, match="argument 'rnx_response_serialized'"):
        m.decompile_lookalike_media_response_serialized(input="{}", rnx_response_serialized=bytearray())


def test_role_failures():
    document = created("v1", advertiserEmails=[], publisherEmails=[])
    assert error_of(m.compile_lookalike_media_data_room_serialized, document) == (
        "Failed to compile LAL DAV: User a@a is set as the main advertiser, however is not listed in the "
        "advertiser list []")


# ---- requests ------------------------------------------------------------------------------------

USER_AUTH = _VarintBytes(4) + bytes([0x0A, 0x02, 0x0A, 0x00])  # a Pki with an empty certificate chain


def request(pb, document):
    return delimited(pb.rnx.RnxRequest, m.compile_lookalike_media_request_serialized(json.dumps(document), USER_AUTH))


def test_publish_data_room(pb):
    room = json.loads(created("v2"))
    room["v3"]["ignored"] = True
    out = request(pb, {"publishDataRoom": {"dataRoom": room, "showOrganizationLogo": False, "requirePassword": True}})
    assert out.HasField("user_auth") and out.user_auth.HasField("pki")
    create = out.create_data_room_request
    assert create.data_room == delimited(pb.data_room.DataRoom,
                                         m.compile_lookalike_media_data_room_serialized(json.dumps(room)))
    assert create.high_level_representation.decode() == created("v2")
    settings = delimited(pb.rnx.DataRoomCreationSettings, create.creation_settings)
    assert (settings.show_organization_logo, settings.require_password, settings.data_room_kind) == (False, True, 3)


def test_requests(pb):
    publish = request(pb, {"publishPublisherUsersDataset": {"dataRoomIdHex": "0A0b", "datasetHashHex": "ff",
                                                            "encryptionKeyHex": "", "scopeIdHex": "01"}})
    p = publish.publish_dataset_request
    assert (p.data_room_id, p.dataset_hash, p.leaf_id, p.encryption_key, p.scope_id) == (
        b"\x0a\x0b", b"\xff", "matching", b"", b"\x01")
    withdraw = request(pb, {"unpublishActivatedAudiencesConfig": ["ab"]}).remove_published_dataset_request
    assert (withdraw.data_room_id, withdraw.leaf_id) == (b"\xab", "activated_audiences.json")
    run = request(pb, {"getLookalikeAudience": {"dataRoomIdHex": "aa", "scopeIdHex": "bb",
                                                "requestedAudience": {"reach": 0.25, "audienceType": "sports"}}})
    execute = run.execute_compute_request
    assert list(execute.compute_node_ids) == ["get_lookalike_audience"]
    assert dict(execute.parameters) == {"requested_audience.json": b'{"audienceType":"sports","reach":0.25}'}
    sizes = request(pb, {"computeAudienceSizes": {"scopeIdHex": "bb", "dataRoomIdHex": "aa"}}).execute_compute_request
    assert (list(sizes.compute_node_ids), sizes.scope_id, dict(sizes.parameters)) == (
        ["compute_audience_sizes"], b"\xbb", {})


@pytest.mark.parametrize("document, user_auth, message", [
    ({"retrieveDataRoom": ["abc"]}, USER_AUTH, "Odd number of digits"),
    ({"retrieveDataRoom": ["zz"]}, b"", "Invalid character 'z' at position 0"),
    ({"retrieveDataRoom": ["ab"]}, b"", "failed to decode Protobuf message: "),
    ({"calculateOverlapBasic": {"dataRoomIdHex": ""}}, USER_AUTH, "missing field `scopeIdHex` at line 1 column 47"),
    ({"computeInsights": ["", ""]}, USER_AUTH, "unknown variant `computeInsights`"),
])
def test_request_failures(document, user_auth, message):
    text = error_of(m.compile_lookalike_media_request_serialized, json.dumps(document), user_auth)
    assert text.startswith("Failed to compile LMDCR request: " + message)


# ---- responses -----------------------------------------------------------------------------------

def answered(pb, document, **arm):
    response = pb.rnx.RnxResponse(**arm).SerializeToString()
    return m.decompile_lookalike_media_response_serialized(json.dumps(document),
                                                          _VarintBytes(len(response)) + response)


def test_responses(pb):
    rnx = pb.rnx
    assert answered(pb, {"viewActivatedAudiences": ["", ""]},
                    execute_compute_response=rnx.ExecuteComputeResponse(job_id=b"\xff\x01")) == (
        '{"viewActivatedAudiences":{"computeNodeName":"view_activated_audiences","jobIdHex":"ff01"}}')
    datasets = rnx.RetrievePublishedDatasetsResponse(published_datasets=[
        rnx.PublishedDataset(leaf_id="matching", dataset_hash=b"\x01"),
        rnx.PublishedDataset(leaf_id="activated_audiences.json", dataset_hash=b"\x02")])
    assert json.loads(answered(pb, {"retrievePublishedDatasets": [""]}, retrieve_published_datasets_response=datasets)) == {
        "retrievePublishedDatasets": {"advertiserDatasetHashHex": None, "publisherDatasetHashHex": "01",
                                      "demographicsDatasetHashHex": None, "segmentsDatasetHashHex": None,
                                      "embeddingsDatasetHashHex": None}}
    assert answered(pb, {"unpublishSegmentsDataset": [""]},
                    unpublish_dataset_response=rnx.UnpublishDatasetResponse()) == '{"unpublishSegmentsDataset":{}}'
    room = legacy("v1")
    data_room = delimited(pb.data_room.DataRoom, m.compile_lookalike_media_data_room_serialized(room))
    retrieved = rnx.RetrieveDataRoomResponse(data_room=data_room,
                                             high_level_representation=json.dumps(json.loads(room), indent=1).encode())
    assert answered(pb, {"retrieveDataRoom": [""]}, retrieve_data_room_response=retrieved) == (
        '{"retrieveDataRoom":{"dataRoom":' + m.create_lookalike_media_data_room_serialized(room) + "}}")
    retrieved.data_room.name = "Changed"
    with pytest.raises(OSError) as e:
        answered(pb, {"retrieveDataRoom": [""]}, retrieve_data_room_response=retrieved)
    assert str(e.value).startswith("Failed to decompile LMDCR response: The recompiled Media DAV representation did "
                                   "not reproduce, verification failed\nGot:\n")


@pytest.mark.parametrize("document, arm, message", [
    ({"calculateOverlapBasic": ["", ""]}, {}, "rnx_response not set"),
    ({"calculateOverlapBasic": ["", ""]}, {"failure": "enclave says no"}, "enclave says no"),
    ({"calculateOverlapBasic": ["", ""]}, {"publish_dataset_response": {}},
     "Unexpected RnxResponse, cannot decompile as MediaResponse"),
    ({"retrieveDataRoom": [""]}, {"retrieve_data_room_response": {}}, "data_room not set"),
    ({"publishDataRoom": [{"v3": [[], {"optional": [], "required": []}, None]}, False, False]},
     {"create_data_room_response": {}}, "create_data_room_response not set"),
])
def test_response_failures(pb, document, arm, message):
    with pytest.raises(OSError) as e:
        answered(pb, document, **arm)
    assert str(e.value) == "Failed to decompile LMDCR response: " + message
