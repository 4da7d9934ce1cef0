"""Media insights rooms v0 to v5 run as their users run them: each room created and compiled by the
module, the publisher's and advertiser's tables uploaded to its leaves, the audience requests
compiled by the module, every container run by the enclave runner (fixtures/enclave/runner.py)
with the script and package bytes the room carries. The tables (fixtures/media_insights/datasets.py)
come as a data lab hands them over and have known answers."""
import json
import os
import sys

import pytest

FIXTURES = os.path.join(os.path.dirname(__file__), "fixtures")
sys.path.insert(0, FIXTURES)
sys.path.insert(0, os.path.join(FIXTURES, "media_insights"))
import datasets  # noqa: E402
from compiled import execute_parameters  # noqa: E402
from enclave.runner import Enclave, compiler, protos  # noqa: E402

VERSIONS = ["v0", "v1", "v2", "v3", "v4", "v5"]
LATER = ["v3", "v4", "v5"]  # exclusion targeting; from v4 on Parquet and a Spark session
EVALUATION = {"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": ["ROC_CURVE", "JACCARD", "DISTANCE_TO_EMBEDDING"]}
ACTIVATIONS = [
    {"audience_type": "sports", "activation_type": "lookalike", "reach": 10, "is_published": True},
    {"audience_type": "sports", "activation_type": "retarget", "is_published": True},
    {"audience_type": "travel", "activation_type": "retarget", "is_published": False},
]
EXCLUDING_TRAVEL = {"audience_type": "travel", "activation_type": "exclusion_targeting", "is_published": True}
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
# Every analysis of a version; a room that hides absolute values, in debug mode, beside it.
EVERYTHING = dict(enableLookalike=True, enableRetargeting=True, enableInsights=True,
                  enableAdvertiserAudienceDownload=True, modelEvaluation=EVALUATION)
HIDING = dict(enableInsights=True, hideAbsoluteValuesFromInsights=True, enableDebugMode=True)
ON_REQUEST = ("get_audience_user_list", "get_audience_user_list_for_advertiser")
NO_SEED = "The noise of the insights cannot be seeded: the task's result hash is missing"


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return protos(tmp_path_factory.mktemp("protos"))


def compiled(version, **switches):
    """A room of VERSION created and compiled by the module."""
    m = compiler()
    payload = dict(id="room", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
                   publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=[], agencyEmails=[],
                   enableDebugMode=False, enableInsights=False, enableLookalike=False, enableRetargeting=False,
                   hideAbsoluteValuesFromInsights=False, enableDataPartner=False,
                   authenticationRootCertificatePem="PEM", matchingIdFormat="STRING",
                   driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
                   pythonEnclaveSpecification=dict(ENCLAVE, id="python"))
    if version >= "v3":
        payload["enableExclusionTargeting"] = switches.pop("enableExclusionTargeting", True)
    payload.update(switches)
    document = m.create_media_insights_dav_serialized(json.dumps({version: payload}))
    return m.compile_media_insights_dav_serialized(document)


def uploaded(room, activations=ACTIVATIONS, **tables):
    """ROOM with every table of datasets.published (TABLES replace or, given as None, withdraw
    some) and the advertiser's ACTIVATIONS uploaded."""
    for leaf, content in datasets.published(activations, **tables).items():
        room.upload(leaf, content)
    return room


@pytest.fixture(scope="module")
def room(tmp_path_factory, pb):
    """room(version): the room of EVERYTHING with every container but those run on request run
    once; room(version, "hiding"): the room of HIDING, whose containers run when asked for."""
    rooms = {}

    def get(version, switches="everything"):
        if (version, switches) not in rooms:
            activations = ACTIVATIONS + [EXCLUDING_TRAVEL] * (version in LATER)
            data = compiled(version, **{"everything": EVERYTHING, "hiding": HIDING}[switches])
            r = uploaded(Enclave(tmp_path_factory.mktemp(f"{version}-{switches}"), data, pb), activations)
            rooms[version, switches] = r.run_all(leave_out=ON_REQUEST) if switches == "everything" else r
        return rooms[version, switches]
    return get


def read_json(room, node, name):
    with open(room.output(node) / name) as f:
        return json.load(f)


def near(value, exact, bound=5):
    return value is not None and abs(value - exact) <= bound


# The request that runs each user list computation.
USER_LIST_REQUESTS = {"get_audience_user_list": "getAudienceUserList",
                      "get_audience_user_list_for_advertiser": "getAudienceUserListForAdvertiser"}


def download(room, node, audience_type, activation_type, reach=None):
    """The users of one audience as the node NODE lists them for the request that the module
    compiles, or what the users read of its refusal."""
    audience = {"audience_type": audience_type, "activation_type": activation_type}
    if reach is not None:
        audience["reach"] = reach
    request = {USER_LIST_REQUESTS[node]: {"dataRoomIdHex": "00", "scopeIdHex": "0a", "requestedAudience": audience}}
    data = compiler().compile_media_insights_request_serialized(json.dumps(request), b"\x00")
    for name, payload in execute_parameters(data, node).items():
        room.parameter(name, payload)
    result = room.run(node, expect=None)
    if result.returncode != 0:
        return result.error
    return (result.output / "audience_users.csv").read_text().split()


def lookalike_users(room):
    return (room.output("persist_lookalike_audience_users") / "users_001.csv").read_text().split()


def available(room):
    """The audiences on offer, by kind, each without its kind (from v3 on they come so)."""
    offered = read_json(room, "compute_available_audiences", "available_audiences.json")["available_audiences"]
    if isinstance(offered, dict):
        return offered
    by_kind = {}
    for entry in offered:
        entry = dict(entry)
        kind = entry.pop("activation_type")
        if kind == "retarget":
            del entry["reach"]
        by_kind.setdefault(kind, []).append(entry)
    return by_kind


@pytest.mark.parametrize("version", VERSIONS)
def test_overlap_statistics(room, version):
    shown = room(version)
    statistics = {s["audience_type"]: s for s in read_json(shown, "overlap_basic", "overlap.json")["overlap_statistics"]}
    assert list(statistics) == ["sports", "tiny", "travel"]
    sports, travel = statistics["sports"], statistics["travel"]
    # Noisy sizes near the exact ones: 400 matching ids reaching 300 users (one user may have two
    # ids), 350 of the ids known to the publisher.
    assert near(sports["advertiser_size"], 400) and near(sports["overlap_size"], 300)
    assert abs(sports["overlap_ratio"] - 350 / 400) < 0.03
    assert near(travel["advertiser_size"], 200) and near(travel["overlap_size"], 200)
    # Too small an overlap shows nothing.
    assert statistics["tiny"] == {"audience_type": "tiny", "advertiser_size": None, "overlap_size": None,
                                  "overlap_ratio": None}
    # Everybody reads the statistics through a copy.
    assert read_json(shown, "compute_overlap_statistics", "overlap.json") == read_json(shown, "overlap_basic",
                                                                                        "overlap.json")
    # The package reports its timing in debug mode only.
    assert not (shown.output("overlap_basic") / "timer_report.csv").exists()


@pytest.mark.parametrize("version", VERSIONS)
def test_insights(room, version):
    insights = read_json(room(version), "compute_insights", "insights.json")
    described = {a["audience_type"]: a for a in insights["audiences"]}
    # The group None is every matched user: the 470 users of the three audiences.
    assert list(described) == [None, "sports", "tiny", "travel"]
    assert [a["is_described"] for a in described.values()] == [True, True, False, True]
    assert near(described["sports"]["overlap_size"], 300, 10)
    segments = {(s["audience_type"], s["segment"]): s for s in insights["segments"]}
    # Every sports user has the segment fitness, 400 of the 1000 users have it; segments smaller
    # than 100 users of a group and the empty segment are left out. From v4 on the least is 50:
    # the plain segments of 75 sports users each are kept, and "outdoor" of the 50 sports users
    # that are travel users too is on the edge.
    fitness = segments["sports", "fitness"]
    assert fitness["share"] == 1.0 and fitness["base_share"] == 0.4 and fitness["count"] == 300
    assert abs(fitness["affinity_ratio"] - 2.5) < 0.1
    shown = {segment for audience_type, segment in segments if audience_type == "sports"}
    if version in ("v4", "v5"):
        assert {"fitness", *datasets.PLAIN} <= shown <= {"fitness", "outdoor", *datasets.PLAIN}
    else:
        assert shown == {"fitness"}
    assert ("travel", "outdoor") in segments and all(s is not None for _, s in segments)
    sports = [d for d in insights["demographics"] if d["audience_type"] == "sports"]
    gender = [d for d in sports if d["attribute"] == "gender"]
    assert [d["value"] for d in gender] == ["f", "m"]
    assert all(abs(d["share"] - 0.5) < 0.05 for d in gender)
    # The ages are the data lab's buckets, described as given: half the sports users are 25-34, a
    # quarter in each other bucket, which holds 75 users: too few but from v4 on.
    ages = {d["value"]: d["share"] for d in sports if d["attribute"] == "age_group"}
    expected = {"25-34": 0.5} | ({"18-24": 0.25, "45-54": 0.25} if version in ("v4", "v5") else {})
    assert ages.keys() == expected.keys() and all(abs(ages[a] - share) < 0.05 for a, share in expected.items())


@pytest.mark.parametrize("version", ["v1", "v4"])
def test_hidden_absolute_values(room, version):
    r = room(version, "hiding")
    sports = read_json(r, "overlap_basic", "overlap.json")["overlap_statistics"][0]
    assert (sports["advertiser_size"], sports["overlap_size"]) == (None, None)
    assert abs(sports["overlap_ratio"] - 350 / 400) < 0.03
    insights = read_json(r, "compute_insights", "insights.json")
    fitness = next(s for s in insights["segments"] if (s["audience_type"], s["segment"]) == ("sports", "fitness"))
    assert (fitness["count"], fitness["base_count"], fitness["share"]) == (None, None, 1.0)
    assert (r.output("overlap_basic") / "timer_report.csv").exists()


@pytest.mark.parametrize("version", VERSIONS)
def test_lookalike_audiences(room, version):
    r = room(version)
    assert read_json(r, "persist_lookalike_audience_users", "activated_audience_users.json") == {
        "activated_audiences": [{"audience_type": "sports", "reach": 10, "users_file": "users_001.csv"}]}
    # 10 percent of the 700 users outside the sports seed, best first: the users that look like
    # the sports users without being known to the advertiser.
    users = lookalike_users(r)
    assert len(users) == 70 and set(users) <= set(datasets.users(datasets.LOOKALIKES))
    offered = available(r)
    assert {(a["reach"], a["size"]) for a in offered["lookalike"] if a["audience_type"] == "sports"} == {
        (1, 7), (5, 35), (10, 70), (20, 140), (30, 210)}
    assert {a["audience_type"]: a["size"] for a in offered["retarget"]} == {"sports": 300, "travel": 200}
    # From v4 on an audience type gets a model only when its overlap is large enough to be shown.
    modelled = {"sports", "travel"} | ({"tiny"} if version in ("v0", "v1", "v2", "v3") else set())
    assert {a["audience_type"] for a in offered["lookalike"]} == modelled


NOT_ACTIVATED = "The requested audience has not been activated"


@pytest.mark.parametrize("version", VERSIONS)
def test_user_lists(room, version):
    r = room(version)
    node = "get_audience_user_list"
    assert download(r, node, "sports", "retarget") == datasets.users(datasets.SPORTS)
    # The reach comes as the module writes it (10.0).
    assert download(r, node, "sports", "lookalike", 10) == lookalike_users(r)
    # From v2 on the publisher downloads only what the advertiser published.
    travel = download(r, node, "travel", "retarget")
    assert travel == (datasets.users(datasets.TRAVEL) if version in ("v0", "v1")
                      else "The requested audience has not been published")
    assert download(r, node, "sports", "lookalike", 20) == NOT_ACTIVATED
    if version in ("v0", "v3"):
        assert download(r, node, "sports", "similar") == "The requested audience's activation_type " + (
            "is neither lookalike nor retarget" if version < "v3"
            else "is none of lookalike, retarget, exclusion_targeting")
    if version >= "v2":
        # The advertiser's view holds unpublished audiences too.
        node = "get_audience_user_list_for_advertiser"
        assert download(r, node, "travel", "retarget") == datasets.users(datasets.TRAVEL)
        assert download(r, node, "sports", "lookalike", 10) == lookalike_users(r)
    if version in LATER:
        outside_travel = sorted(set(datasets.USERS) - set(datasets.users(datasets.TRAVEL)))
        assert download(r, "get_audience_user_list", "travel", "exclusion_targeting") == outside_travel
        assert download(r, "get_audience_user_list", "sports", "exclusion_targeting") == NOT_ACTIVATED


@pytest.mark.parametrize("version", LATER)
def test_exclusion_targeting_audiences(room, version):
    r = room(version)
    # Every publisher user but those of the audience type: large audiences, the tiny one too.
    assert available(r)["exclusion_targeting"] == [
        {"audience_type": "sports", "size": 700}, {"audience_type": "tiny", "size": 980},
        {"audience_type": "travel", "size": 800}]
    publisher = read_json(r, "get_audiences_for_publisher", "activated_audiences.json")
    assert publisher == {"advertiser_manifest_hash": "3f2a", "activated_audiences": ACTIVATIONS[:2] + [EXCLUDING_TRAVEL]}
    # The advertiser sees the exclusion audiences not activated yet, in order.
    advertiser = read_json(r, "get_audiences_for_advertiser", "activated_audiences.json")
    assert advertiser["activated_audiences"] == ACTIVATIONS + [EXCLUDING_TRAVEL] + [
        {"audience_type": t, "activation_type": "exclusion_targeting", "is_published": False} for t in ("sports", "tiny")]


@pytest.mark.parametrize("version", VERSIONS)
def test_model_quality(room, version):
    r = room(version)
    report = read_json(r, "retrieve_model_quality_report", "model_quality_report.json")["audiences"]
    sports = [a for a in report if a["audience_type"] == "sports"]
    if version < "v3":
        assert [a["audience_type"] for a in report] == ["sports", "tiny", "travel"]
        (sports,) = sports
        assert sports["num_seed_users"] == 300 and list(sports["pre_scope_merge"]) == ["ROC_CURVE"]
        assert sports["pre_scope_merge"]["ROC_CURVE"]["auc"] > 0.85
        post = sports["post_scope_merge"]
        assert post["ROC_CURVE"]["auc"] > 0.9 and 0.5 < post["JACCARD"] <= 1
        distance = post["DISTANCE_TO_EMBEDDING"]
        assert distance["best_scored_users"] < distance["all_users"]
        return
    # From v3 on the evaluation node tries three model types, with a ROC curve after the scope
    # merge; from v4 on the tiny audience type gets no model.
    types = ["sports", "tiny", "travel"] if version == "v3" else ["sports", "travel"]
    assert [(a["audience_type"], a["model_type"]) for a in report] == [
        (t, m) for t in types for m in ("XGB", "LOGIT", "KNN")]
    assert all(a["num_seed_users"] == 300 and a["post_scope_merge"]["ROC_CURVE"]["auc"] > 0.9 for a in sports)


@pytest.mark.parametrize("version", ["v1", "v4"])
def test_advertiser_views_of_other_activations(room, version):
    r = room(version)
    unpublished = [dict(a, is_published=False) for a in ACTIVATIONS]
    for activations, advertiser_sees, publisher_sees in [
        ("", [], []),
        (json.dumps({"advertiser_manifest_hash": "9c", "activated_audiences": unpublished}), unpublished, []),
    ]:
        r.upload("activated_audiences.json", activations)
        advertiser = read_json(r, "get_audiences_for_advertiser", "activated_audiences.json")
        # The retargeting audiences on offer that are not activated follow the activated ones.
        offered = [a for a in ({"audience_type": t, "activation_type": "retarget", "is_published": False}
                               for t in ("sports", "travel")) if a not in advertiser_sees]
        assert advertiser["activated_audiences"][:len(advertiser_sees) + len(offered)] == advertiser_sees + offered
        assert read_json(r, "get_audiences_for_publisher", "activated_audiences.json")[
            "activated_audiences"] == publisher_sees
    uploaded(r, ACTIVATIONS + [EXCLUDING_TRAVEL] * (version in LATER))


NOT_A_NUMBER = {"embeddings": "u1,,0.5\nu2,web,high\n"}  # the data lab's layout: user_id, scope, values
NO_VALUES = {"embeddings": "u1,web\nu2,\n"}


@pytest.mark.parametrize("version, tables, node, message", [
    *[(version, NOT_A_NUMBER, "ingest_embeddings", "The embeddings table holds a value that is not a number")
      for version in ("v1", "v3", "v5")],
    *[(version, NO_VALUES, "ingest_embeddings", "The embeddings table has no embedding columns")
      for version in ("v1", "v5")],
    ("v1", {"matching": "u1\n"}, "ingest_matching", "The matching table does not have 2 columns"),
    # Without segments the relevant users come from the embeddings, and the insights refuse.
    ("v4", {"segments": None}, "compute_insights", "Computation of data insights requires segments information"),
])
def test_refusals(tmp_path, pb, version, tables, node, message):
    r = uploaded(Enclave(tmp_path, compiled(version, enableInsights=True), pb), **tables)
    assert r.run(node, expect=3).error == message


@pytest.mark.parametrize("version", VERSIONS)
def test_noise_is_seeded_by_the_task(room, version):
    """The noise follows from the task's result hash: the same task run again draws the same noise
    (averaging runs reveals nothing), another task other noise; without a hash nothing is
    published. (Last of the tests on the shared rooms: the readers of the nodes run here would
    run again.)"""
    r = room(version)
    nodes = [("compute_insights", "insights.json")] * (version in ("v1", "v4")) + [("overlap_basic", "overlap.json")]
    for node, name in nodes:
        first = (r.output(node) / name).read_text()
        assert (r.run(node).output / name).read_text() == first, node
        assert (r.run(node, result_hash="0b" * 32).output / name).read_text() != first, node
        assert r.run(node, expect=3, result_hash="").error == NO_SEED
