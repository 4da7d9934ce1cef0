"""Audience Builder rooms of computations v0 and v1 through the module: created from a creation
payload, compiled, and read back with the reference protobuf runtime; the failures of the
participants' checks behind the function's prefix."""
import json
import os
import sys
from pathlib import Path

import pytest

import zantrel_dav_compiler._zrc_py as m

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
from compiled import CompiledRoom, load_protos  # noqa: E402

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
ASSETS = SOURCE / "assets" / "ab_media"
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
SWITCHES = ("enableDebugMode", "enableInsights", "enableLookalikeAudiences", "enableRemarketing", "enableDataPartner",
            "enableHideAbsoluteValuesFromInsights", "enableRuleBasedAudiences")
PAYLOAD = dict(id="room-1", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
               publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=["o@o"], agencyEmails=["g@g"],
               dataPartnerEmails=["d@d"], authenticationRootCertificatePem="PEM",
               driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
               pythonEnclaveSpecification=dict(ENCLAVE, id="python", workerProtocol=2), matchingIdFormat="EMAIL",
               **{switch: False for switch in SWITCHES})
GETTERS = ["get_audience_user_list_for_publisher", "get_audience_user_list_for_publisher_lal",
           "get_audience_user_list_for_advertiser", "get_audience_user_list_for_advertiser_lal"]


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE, tmp_path_factory.mktemp("protos"))


def room(version, **members):
    return m.create_ab_media_dav_serialized(json.dumps({version: dict(PAYLOAD, **members)}))


def compiled(pb, version, **members):
    return CompiledRoom(m.compile_ab_media_dav_serialized(room(version, **members)), pb)


def error_of(version, **members):
    with pytest.raises(OSError) as raised:
        m.compile_ab_media_dav_serialized(room(version, **members))
    return str(raised.value)


ALWAYS = ["ingest_demographics", "ingest_segments", "ingest_embeddings", "ingest_audiences", "ingest_matching",
          "compute_relevant_users", "compute_overlap", "compute_overlap_statistics", "get_data_attributes"]
LISTING = ["get_audiences_for_advertiser", "get_audiences_for_publisher", "get_audience_user_list_for_publisher",
           "create_audience_user_list", "run_create_audience_user_list", "estimate_audience_size_for_advertiser",
           "estimate_audience_size_for_publisher"]


@pytest.mark.parametrize("version", ["v0", "v1"])
@pytest.mark.parametrize("switches, added", [
    ({}, []),
    ({"enableInsights": True}, ["compute_insights"]),
    ({"enableRuleBasedAudiences": True, "enableAdvertiserAudienceDownload": True},
     LISTING + ["get_audience_user_list_for_advertiser"]),
    ({"enableLookalikeAudiences": True, "modelEvaluation": {"preScopeMerge": [], "postScopeMerge": []}},
     ["prepare_user_data", "score_users", "score_users_for_model_evaluation", "estimate_audience_size_for_advertiser_lal",
      "estimate_audience_size_for_publisher_lal", "get_lookalike_audience_statistics_id",
      "get_audience_user_list_for_publisher_lal", "create_audience_user_list_lal", "run_create_audience_user_list_lal"]
     + LISTING + ["retrieve_model_quality_report"]),
])
def test_compiled_rooms(pb, version, switches, added):
    r = compiled(pb, version, **switches)
    assert [c.name for c in r.python_containers()] == ALWAYS + added
    config = json.loads(r.static("config.json"))
    assert config["enableInsights"] == bool(switches.get("enableInsights"))
    assert config["enableRuleBasedAudiences"] == bool(switches.get("enableRuleBasedAudiences"))
    assert r.static("zt_media_dav") == (ASSETS / version / "zt_media_dav.tar.gz").read_bytes()
    # Rate limiting is on unless switched off: every published table but the audience definitions.
    assert r.element("matching").compute_node.rate_limiting.window.time_window_seconds == 604800
    assert not r.element("audiences.json").compute_node.HasField("rate_limiting")
    # Model evaluation brings the platform's model quality service, with the report and the room.
    service = [e.id for e in r.elements if e.id.startswith("permission_zantrel_")]
    assert len(service) == ("modelEvaluation" in switches)
    assert r.ids()[-1] == (service[0] if service else "permission_agency_g@g")


def test_v1_rooms_carry_the_user_list_downloads_of_later_rooms(pb):
    """v1's four downloads are byte for byte those that v4 to v6 rooms run; v0 has its own."""
    every = dict(enableLookalikeAudiences=True, enableRemarketing=True, enableAdvertiserAudienceDownload=True)
    rooms = {version: compiled(pb, version, **every) for version in ("v0", "v1", "v4")}
    assert rooms["v0"].ids() == rooms["v1"].ids()
    for getter in GETTERS:
        script = getter + "_script.py"
        assert rooms["v0"].static(script) == (ASSETS / "v0" / "scripts" / f"{getter}.py").read_bytes(), getter
        assert rooms["v1"].static(script) == rooms["v4"].static(script), getter
    assert b"remarketing is not allowed" in rooms["v1"].static("get_audience_user_list_for_publisher_script.py")
    # The same room compiles to the same bytes.
    assert m.compile_ab_media_dav_serialized(room("v1", **every)) == m.compile_ab_media_dav_serialized(
        room("v1", **every))


@pytest.mark.parametrize("members, text", [
    ({"advertiserEmails": [], "publisherEmails": []},
     "User a@a is set as the main advertiser, however is not listed in the advertiser list []"),
    ({"observerEmails": ["p@p"]}, "User p@p cannot have multiple roles"),
    ({"enableDataPartner": True, "dataPartnerEmails": None}, "Data partner emails not provided"),
    ({"pythonEnclaveSpecification": dict(ENCLAVE, id="python", attestationProtoBase64="A*==")},
     "Failed to decode attestation specification: Invalid byte 42, offset 1."),
])
@pytest.mark.parametrize("version", ["v0", "v1"])
def test_compile_failures(version, members, text):
    assert error_of(version, **members) == "Failed to compile Audience Builder DAV: " + text


@pytest.mark.parametrize("version", ["v0", "v1"])
def test_every_container_runs_a_script_of_the_catalogue(pb, version):
    # Each Python container runs, byte for byte, a script text of the Audience Builder assets; v1
    # runs the user list downloads of later rooms in place of v0's. Which container runs which
    # text the compiler tests check.
    texts = {path.read_text(): path.parent.parent.name for path in ASSETS.glob("v*/scripts/*.py")}
    every = dict(enableLookalikeAudiences=True, enableRemarketing=True, enableInsights=True, enableDebugMode=True,
                 enableAdvertiserAudienceDownload=True, modelEvaluation={"preScopeMerge": [], "postScopeMerge": []})
    for members in ({}, every, dict(enableLookalikeAudiences=True)):
        for c in CompiledRoom(m.compile_ab_media_dav_serialized(room(version, **members)), pb).python_containers():
            assert c.content in texts, c.name
            assert texts[c.content] == ("v4" if version == "v1" and c.name in GETTERS else "v0"), c.name
