"""The worker scripts of media insights rooms v0 to v5 with the package archive of their version,
run container by container in the order of their room's graph, on small datasets whose answers
are known (fixtures/media_insights/datasets.py). Each container runs in a folder laid out like its
/input and /output, with a stand-in for the worker's utility package (and its Spark session, which the nodes of v4
and v5 open)."""
import csv
import json
import os
import shutil
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
import datasets  # noqa: E402
from compiled import CompiledRoom, load_protos  # noqa: E402
from graph import containers  # noqa: E402
from room import ASSETS, SOURCE_DIR, Room  # noqa: E402

# The package's libraries, which Debian builds for its python3 only: imported here, this file runs
# once, under that python3 (cmake/python.cmake), and a missing one fails the run.
import numpy, pandas, sklearn  # noqa: E401,E402,F401

VERSIONS = ["v0", "v1", "v2"]
# From v3 on: exclusion targeting, several model types, the available audiences by kind. v4 and v5
# hand Parquet datasets from node to node in a Spark session, and share their scripts.
LATER = ["v3", "v4", "v5"]
EVALUATION = {"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": ["ROC_CURVE", "JACCARD", "DISTANCE_TO_EMBEDDING"]}
ACTIVATIONS = [
    {"audience_type": "sports", "activation_type": "lookalike", "reach": 10, "is_published": True},
    {"audience_type": "sports", "activation_type": "retarget", "is_published": True},
    {"audience_type": "travel", "activation_type": "retarget", "is_published": False},
]
EXCLUDING_TRAVEL = {"audience_type": "travel", "activation_type": "exclusion_targeting", "is_published": True}
# Rooms whose features, between them, switch every part of the graph on and off. Hiding absolute
# values is no v0 feature, nor exclusion targeting one before v3: those rooms ignore them.
FEATURES = {
    "plain": [],
    "retargeting": ["ENABLE_RETARGETING", "ENABLE_INSIGHTS", "ENABLE_DEBUG_MODE", "HIDE_ABSOLUTE_VALUES_FROM_INSIGHTS",
                    "ENABLE_EXCLUSION_TARGETING"],
    "lookalike": ["ENABLE_LOOKALIKE", "ENABLE_RETARGETING", "ENABLE_MODEL_PERFORMANCE_EVALUATION",
                  "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"],
    # From v3 on, each of these mounts other nodes on the audience activation nodes.
    "exclusion": ["ENABLE_EXCLUSION_TARGETING", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"],
    "lookalike_only": ["ENABLE_LOOKALIKE"],
}
SAFE_ERROR = 3


@pytest.fixture(scope="module")
def room(tmp_path_factory):
    """room(version, kind): the room of FEATURES[kind] with every container run once."""
    rooms = {}

    def get(version, kind):
        if (version, kind) not in rooms:
            activations = ACTIVATIONS + [EXCLUDING_TRAVEL] * (version in LATER)
            rooms[version, kind] = Room(tmp_path_factory.mktemp(f"{version}-{kind}"), version, FEATURES[kind],
                                        datasets.published(activations),
                                        EVALUATION if "ENABLE_MODEL_PERFORMANCE_EVALUATION" in FEATURES[kind] else None
                                        ).run_all()
        return rooms[version, kind]
    return get


def read_json(room, node, name):
    with open(room.output(node) / name) as f:
        return json.load(f)


def near(value, exact, bound=5):
    return value is not None and abs(value - exact) <= bound


def safe_error(result):
    return result.returncode, result.stderr


def refused(message):
    """What safe_error gives for a node that refused with MESSAGE."""
    return SAFE_ERROR, f"safe error: {message}\n"


# The plain room's graph is part of every other: one version of it is enough for each form of the
# package. v4 and v5 differ in their package only: one room of v4 runs every script.
@pytest.mark.parametrize("version, kind", [("v1", "plain"), ("v4", "plain")]
                         + [(v, k) for k in ("retargeting", "lookalike") for v in VERSIONS]
                         + [(v, k) for k in FEATURES if k != "plain" for v in ("v3", "v5")] + [("v4", "lookalike")])
def test_every_container_runs_and_reports_its_timing_in_debug_mode(room, version, kind):
    r = room(version, kind)
    debug = "ENABLE_DEBUG_MODE" in r.features
    for name in r.containers:
        if name in r.shown and name not in ("compute_overlap_statistics", "get_audiences_for_advertiser",
                                            "get_audiences_for_publisher"):  # no package operation
            assert (r.output(name) / "timer_report.csv").exists() == debug, name


@pytest.mark.parametrize("version", VERSIONS + LATER)
def test_overlap_statistics(room, version):
    shown = room(version, "lookalike")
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

    hiding = room(version, "retargeting")
    sports = read_json(hiding, "overlap_basic", "overlap.json")["overlap_statistics"][0]
    if version == "v0":
        assert near(sports["overlap_size"], 300)
    else:
        assert (sports["advertiser_size"], sports["overlap_size"]) == (None, None)
        assert abs(sports["overlap_ratio"] - 350 / 400) < 0.03


@pytest.mark.parametrize("version", ["v1", "v4"])
def test_audiences_ingestion_report(room, version):
    report = read_json(room(version, "plain"), "ingest_audiences", "report.json")
    assert report == {"num_rows": 621, "num_rows_ingested": 620, "audience_types": [
        {"audience_type": "sports", "num_matching_ids": 400},
        {"audience_type": "tiny", "num_matching_ids": 20},
        {"audience_type": "travel", "num_matching_ids": 200},
    ]}


@pytest.mark.parametrize("version", VERSIONS + LATER)
def test_insights(room, version):
    insights = read_json(room(version, "retargeting"), "compute_insights", "insights.json")
    hidden = version != "v0"
    described = {a["audience_type"]: a for a in insights["audiences"]}
    # The group None is every matched user: the 470 users of the three audiences.
    assert [a["is_described"] for a in described.values()] == [True, True, False, True]
    assert list(described) == [None, "sports", "tiny", "travel"]
    assert (described["sports"]["overlap_size"] is None) == hidden
    segments = {(s["audience_type"], s["segment"]): s for s in insights["segments"]}
    # Every sports user has the segment fitness, 400 of the 1000 users have it; segments smaller
    # than 100 users of a group and the empty segment are left out. From v4 on the least is 50:
    # the plain segments of 75 sports users each are kept, and "outdoor" of the 50 sports users
    # that are travel users too is on the edge.
    fitness = segments["sports", "fitness"]
    assert fitness["share"] == 1.0 and fitness["base_share"] == 0.4
    assert abs(fitness["affinity_ratio"] - 2.5) < 0.1
    assert (fitness["count"] is None) == hidden and (fitness["base_count"] is None) == hidden
    assert hidden or fitness["count"] == 300
    shown = {segment for audience_type, segment in segments if audience_type == "sports"}
    if version in ("v4", "v5"):
        assert {"fitness", *datasets.PLAIN} <= shown <= {"fitness", "outdoor", *datasets.PLAIN}
    else:
        assert shown == {"fitness"}
    assert ("travel", "outdoor") in segments and all(s is not None for _, s in segments)
    sports = [d for d in insights["demographics"] if d["audience_type"] == "sports"]
    gender = [d for d in sports if d["attribute"] == "gender"]
    assert [d["value"] for d in gender] == ["f", "m"]
    # An age group holds about 60 sports users: too few but from v4 on.
    assert len(gender) == len(sports) or version in ("v4", "v5")
    assert all(abs(d["share"] - 0.5) < 0.05 for d in gender)


@pytest.mark.parametrize("version", ["v1", "v4"])
def test_insights_need_segments(tmp_path, version):
    # Without segments the relevant users come from the embeddings, and the insights refuse.
    r = Room(tmp_path, version, ["ENABLE_INSIGHTS"], datasets.published(segments=None))
    r.run_all(leave_out=["compute_insights"])
    assert os.listdir(r.output("ingest_segments")) == []
    assert safe_error(r.run("compute_insights")) == (
        SAFE_ERROR, "safe error: Computation of data insights requires segments information\n")


@pytest.mark.parametrize("version", VERSIONS)
def test_activation_lists(room, version):
    r = room(version, "retargeting")
    available = read_json(r, "compute_available_audiences", "available_audiences.json")["available_audiences"]
    assert available == [
        {"audience_type": "sports", "activation_type": "retarget", "reach": None, "size": 300},
        {"audience_type": "travel", "activation_type": "retarget", "reach": None, "size": 200},
    ]
    publisher = read_json(r, "get_audiences_for_publisher", "activated_audiences.json")
    assert publisher == {"advertiser_manifest_hash": "3f2a", "activated_audiences": ACTIVATIONS[:2]}
    # Every activation is shown to the advertiser, sports and travel are activated already.
    advertiser = read_json(r, "get_audiences_for_advertiser", "activated_audiences.json")
    assert advertiser == {"advertiser_manifest_hash": "3f2a", "activated_audiences": ACTIVATIONS}


def unpublished(audience_type):
    return {"audience_type": audience_type, "activation_type": "retarget", "is_published": False}


@pytest.mark.parametrize("activations, expected", [
    (None, {"advertiser_manifest_hash": None, "activated_audiences": [unpublished("sports"), unpublished("travel")]}),
    ("", {"advertiser_manifest_hash": None, "activated_audiences": [unpublished("sports"), unpublished("travel")]}),
    (json.dumps({"activated_audiences": []}),
     {"advertiser_manifest_hash": None, "activated_audiences": [unpublished("sports"), unpublished("travel")]}),
    # An activation of a type that is not available, or of one type twice, is passed on as it is.
    (json.dumps({"advertiser_manifest_hash": "9c", "activated_audiences": [
        unpublished("sports"), unpublished("gone"), dict(unpublished("sports"), is_published=True)]}),
     {"advertiser_manifest_hash": "9c", "activated_audiences": [
         unpublished("sports"), unpublished("gone"), dict(unpublished("sports"), is_published=True),
         unpublished("travel")]}),
])
def test_advertiser_view(room, activations, expected):
    r = room("v2", "retargeting")
    result = r.run("get_audiences_for_advertiser", {"activated_audiences.json": activations})
    assert result.returncode == 0, result.stderr
    with open(result.output / "activated_audiences.json") as f:
        assert json.load(f) == expected

    publisher = r.run("get_audiences_for_publisher", {"activated_audiences.json": activations})
    with open(publisher.output / "activated_audiences.json") as f:
        shown = json.load(f)
    assert shown["activated_audiences"] == [a for a in expected["activated_audiences"] if a["is_published"]]


def download(r, node, audience_type, activation_type, reach=None):
    """The users of one audience as the node NODE writes them, or its safe error."""
    request = {"audience_type": audience_type, "activation_type": activation_type, "reach": reach}
    result = r.run(node, {"requested_audience.json": json.dumps(request)})
    if result.returncode != 0:
        return safe_error(result)
    with open(result.output / "audience_users.csv") as f:
        return [row[0] for row in csv.reader(f)]


def lookalike_users(r):
    with open(r.output("persist_lookalike_audience_users") / "users_001.csv") as f:
        return f.read().splitlines()


def available(r):
    """The audiences on offer, by kind, each without its kind (from v3 on they come so)."""
    offered = read_json(r, "compute_available_audiences", "available_audiences.json")["available_audiences"]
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


@pytest.mark.parametrize("version", VERSIONS + LATER)
def test_lookalike_audiences(room, version):
    r = room(version, "lookalike")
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
    modelled = {"sports", "travel"} | ({"tiny"} if version in VERSIONS + ["v3"] else set())
    assert {a["audience_type"] for a in offered["lookalike"]} == modelled


@pytest.mark.parametrize("version", VERSIONS + LATER)
def test_publisher_downloads(room, version):
    r = room(version, "lookalike")
    node = "get_audience_user_list"
    assert download(r, node, "sports", "retarget") == datasets.users(datasets.SPORTS)
    assert download(r, node, "sports", "lookalike", 10) == lookalike_users(r)
    # From v2 on the publisher downloads only what the advertiser published.
    travel = download(r, node, "travel", "retarget")
    if version not in ("v0", "v1"):
        assert travel == (SAFE_ERROR, "safe error: The requested audience has not been published\n")
    else:
        assert travel == datasets.users(datasets.TRAVEL)
    not_activated = (SAFE_ERROR, "safe error: The requested audience has not been activated\n")
    assert download(r, node, "tiny", "retarget") == not_activated
    assert download(r, node, "sports", "lookalike", 20) == not_activated
    assert download(r, node, "sports", "similar") == refused(
        "The requested audience's activation_type " + ("is neither lookalike nor retarget" if version in VERSIONS
                                                       else "is none of lookalike, retarget, exclusion_targeting"))


def test_publisher_download_without_lookalike_models(room):
    # The sports lookalike audience is activated, but the retargeting room has no lookalike models.
    assert download(room("v1", "retargeting"), "get_audience_user_list", "sports", "lookalike", 10) == (
        SAFE_ERROR, "safe error: This room has no lookalike audiences\n")


def test_advertiser_downloads(room):
    r = room("v2", "lookalike")
    node = "get_audience_user_list_for_advertiser"
    # The advertiser's view holds unpublished audiences too.
    assert download(r, node, "travel", "retarget") == datasets.users(datasets.TRAVEL)
    assert download(r, node, "sports", "lookalike", 10) == lookalike_users(r)
    assert download(r, node, "tiny", "retarget") == (
        SAFE_ERROR, "safe error: The requested audience has not been activated\n")


@pytest.mark.parametrize("version", VERSIONS)
def test_model_quality_report(room, version):
    report = read_json(room(version, "lookalike"), "retrieve_model_quality_report", "model_quality_report.json")
    assert [a["audience_type"] for a in report["audiences"]] == ["sports", "tiny", "travel"]
    sports = report["audiences"][0]
    assert sports["num_seed_users"] == 300
    assert list(sports["pre_scope_merge"]) == ["ROC_CURVE"]
    assert sports["pre_scope_merge"]["ROC_CURVE"]["auc"] > 0.85
    post = sports["post_scope_merge"]
    curve = post["ROC_CURVE"]
    assert curve["auc"] > 0.9 and len(curve["false_positive_rate"]) == len(curve["true_positive_rate"]) <= 101
    assert (curve["false_positive_rate"][0], curve["true_positive_rate"][-1]) == (0.0, 1.0)
    assert 0.5 < post["JACCARD"] <= 1
    distance = post["DISTANCE_TO_EMBEDDING"]
    assert distance["best_scored_users"] < distance["all_users"]


def test_model_quality_report_without_evaluation(tmp_path, room):
    # A room with the feature but without model evaluation settings: the scoring node evaluated
    # nothing.
    scores = tmp_path / "score_users"
    shutil.copytree(room("v1", "lookalike").output("score_users"), scores)
    (scores / "model_quality.json").unlink()
    result = room("v1", "lookalike").run("retrieve_model_quality_report", {"score_users": scores})
    assert safe_error(result) == (SAFE_ERROR, "safe error: The lookalike models of this room were not evaluated\n")


# ---- rooms compiled by the module ---------------------------------------------------------------
# Their containers, scripts, package archive and worker configuration are taken from the compiled
# room's own nodes, and run in the order of the room's graph.

@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE_DIR, tmp_path_factory.mktemp("protos"))


ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
# The creation switches of each kind of room: between them the features of FEATURES.
SWITCHES = {
    "retargeting": dict(enableRetargeting=True, enableInsights=True, enableDebugMode=True,
                        hideAbsoluteValuesFromInsights=True),
    "lookalike": dict(enableLookalike=True, enableRetargeting=True, modelEvaluation=EVALUATION,
                      enableAdvertiserAudienceDownload=True),
}


def created_room(version, kind):
    """A room of VERSION created and compiled by the module; its features."""
    import zantrel_dav_compiler._zrc_py as m
    payload = dict(id="room", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
                   publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=[], agencyEmails=[],
                   enableDebugMode=False, enableInsights=False, enableLookalike=False, enableRetargeting=False,
                   hideAbsoluteValuesFromInsights=False, enableDataPartner=False,
                   authenticationRootCertificatePem="PEM", matchingIdFormat="STRING",
                   driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
                   pythonEnclaveSpecification=dict(ENCLAVE, id="python"))
    if version >= "v3":
        payload["enableExclusionTargeting"] = False
    payload.update(SWITCHES[kind])
    document = m.create_media_insights_dav_serialized(json.dumps({version: payload}))
    return m.compile_media_insights_dav_serialized(document), m.get_media_insights_dav_features_serialized(document)


@pytest.mark.parametrize("version, kind", [("v0", "lookalike"), ("v1", "retargeting"), ("v2", "lookalike"),
                                          ("v2", "retargeting"), ("v3", "lookalike"), ("v4", "lookalike"),
                                          ("v5", "lookalike")])
def test_compiled_room_runs_its_own_scripts(tmp_path, pb, room, version, kind):
    data, features = created_room(version, kind)
    compiled = CompiledRoom(data, pb)
    # The compiler lays the room out as the graph the scripts were written for.
    expected = containers(version, features)
    got = compiled.python_containers()
    assert [(c.name, c.mounts) for c in got] == [(c.name, c.mounts) for c in expected]
    for c, e in zip(got, expected):
        assert c.content == (ASSETS / e.script).read_text(), c.name
    assert compiled.static("zt_media_dav") == (ASSETS / "media_insights" / version / "zt_media_dav.tar.gz").read_bytes()

    evaluation = EVALUATION if "modelEvaluation" in SWITCHES[kind] else None
    r = Room(tmp_path, version, features, datasets.published(ACTIVATIONS), evaluation, compiled=compiled).run_in_order()
    reference = room(version, kind)  # whose views other tests run again with other inputs
    for node, name in [("compute_available_audiences", "available_audiences.json"),
                       ("ingest_audiences", "report.json")]:
        assert read_json(r, node, name) == read_json(reference, node, name), node
    assert read_json(r, "get_audiences_for_advertiser", "activated_audiences.json") == {
        "advertiser_manifest_hash": "3f2a", "activated_audiences": ACTIVATIONS}
    assert read_json(r, "get_audiences_for_publisher", "activated_audiences.json") == {
        "advertiser_manifest_hash": "3f2a", "activated_audiences": ACTIVATIONS[:2]}
    if kind == "lookalike":
        assert lookalike_users(r) == lookalike_users(reference)
        assert download(r, "get_audience_user_list", "sports", "retarget") == datasets.users(datasets.SPORTS)
        report = read_json(r, "retrieve_model_quality_report", "model_quality_report.json")
        expected = read_json(reference, "retrieve_model_quality_report", "model_quality_report.json")
        assert [a["audience_type"] for a in report["audiences"]] == [a["audience_type"] for a in expected["audiences"]]
    else:
        insights = read_json(r, "compute_insights", "insights.json")
        assert ({a["audience_type"] for a in insights["audiences"]} == {None, "sports", "tiny", "travel"})
        assert (r.output("overlap_basic") / "timer_report.csv").exists()


@pytest.mark.parametrize("datasets_, model_evaluation, node, message", [
    ({"audiences": "m1,sports,extra\n"}, None, "ingest_audiences",
     "The audiences table does not have 2 columns"),
    ({"matching": "u1\n"}, None, "ingest_matching", "The matching table does not have 2 columns"),
    ({"embeddings": "u1,0.5\nu2,high\n"}, None, "ingest_embeddings",
     "The embeddings table holds a value that is not a number"),
    ({"embeddings": "u1\nu2\n"}, None, "ingest_embeddings", "The embeddings table has no embedding columns"),
    ({}, {"preScopeMerge": ["roc_curve"], "postScopeMerge": []}, "ingest_audiences",
     "The room configuration's modelEvaluation.preScopeMerge is not a list of ROC_CURVE, DISTANCE_TO_EMBEDDING, "
     "JACCARD"),
    ({}, {"preScopeMerge": []}, "ingest_audiences",
     "The room configuration's modelEvaluation.postScopeMerge is not a list of ROC_CURVE, DISTANCE_TO_EMBEDDING, "
     "JACCARD"),
])
@pytest.mark.parametrize("version", ["v1", "v4"])
def test_refusals(tmp_path, datasets_, model_evaluation, node, message, version):
    if version == "v4" and "audiences" in datasets_:
        pytest.skip("from v4 on the audiences are read as the validation node wrote them")
    r = Room(tmp_path, version, [], datasets.published(**datasets_), model_evaluation)
    if node == "ingest_matching":
        assert r.run("ingest_audiences").returncode == 0
    assert safe_error(r.run(node)) == (SAFE_ERROR, f"safe error: {message}\n")


# From v3 on.

def unpublished_of(kind, *audience_types):
    return [{"audience_type": t, "activation_type": kind, "is_published": False} for t in audience_types]


@pytest.mark.parametrize("version", LATER)
def test_exclusion_targeting_audiences(room, version):
    r = room(version, "retargeting")
    # Every publisher user but those of the audience type: large audiences, the tiny one too.
    assert available(r) == {
        "lookalike": [],
        "retarget": [{"audience_type": "sports", "size": 300}, {"audience_type": "travel", "size": 200}],
        "exclusion_targeting": [{"audience_type": "sports", "size": 700}, {"audience_type": "tiny", "size": 980},
                                {"audience_type": "travel", "size": 800}],
    }
    activations = ACTIVATIONS + [EXCLUDING_TRAVEL]
    publisher = read_json(r, "get_audiences_for_publisher", "activated_audiences.json")
    assert publisher == {"advertiser_manifest_hash": "3f2a",
                         "activated_audiences": ACTIVATIONS[:2] + [EXCLUDING_TRAVEL]}
    # The advertiser sees the exclusion audiences not activated yet, in order.
    advertiser = read_json(r, "get_audiences_for_advertiser", "activated_audiences.json")
    assert advertiser == {"advertiser_manifest_hash": "3f2a",
                          "activated_audiences": activations + unpublished_of("exclusion_targeting", "sports", "tiny")}

    outside_travel = sorted(set(datasets.USERS) - set(datasets.users(datasets.TRAVEL)))
    assert download(r, "get_audience_user_list", "travel", "exclusion_targeting") == outside_travel
    assert download(r, "get_audience_user_list", "sports", "exclusion_targeting") == refused(
        "The requested audience has not been activated")


@pytest.mark.parametrize("version", ["v3", "v5"])
def test_exclusion_targeting_alone(room, version):
    # The overlap is mounted for the exclusion audiences, no retargeting audience is offered.
    r = room(version, "exclusion")
    assert {kind: [a["audience_type"] for a in entries] for kind, entries in available(r).items()} == {
        "lookalike": [], "retarget": [], "exclusion_targeting": ["sports", "tiny", "travel"]}
    node = "get_audience_user_list_for_advertiser"
    assert download(r, node, "sports", "exclusion_targeting") == sorted(
        set(datasets.USERS) - set(datasets.users(datasets.SPORTS)))
    assert download(r, node, "sports", "lookalike", 10) == refused("This room has no lookalike audiences")


@pytest.mark.parametrize("version", ["v3", "v5"])
def test_lookalike_alone(room, version):
    # No overlap is mounted: only lookalike audiences are on offer.
    r = room(version, "lookalike_only")
    assert [kind for kind, entries in available(r).items() if entries] == ["lookalike"]
    node = "get_audience_user_list"
    assert download(r, node, "sports", "lookalike", 10) == lookalike_users(r)
    assert download(r, node, "sports", "retarget") == refused("This room has no retargeting audiences")
    assert download(r, node, "travel", "exclusion_targeting") == refused(
        "This room has no exclusion targeting audiences")


VIEW_CASES = [
    (None, []),
    ("", []),
    (json.dumps({"activated_audiences": []}), []),
    # An activation of a type that is no longer on offer, or of one type twice, is shown as it is
    # and fails nothing; a lookalike one passes through.
    (json.dumps({"advertiser_manifest_hash": "9c", "activated_audiences": [
        *unpublished_of("exclusion_targeting", "tiny", "gone", "tiny"), ACTIVATIONS[0],
        *unpublished_of("retarget", "travel", "travel")]}),
     [*unpublished_of("exclusion_targeting", "tiny", "gone", "tiny"), ACTIVATIONS[0],
      *unpublished_of("retarget", "travel", "travel")]),
]


@pytest.mark.parametrize("activations, activated", VIEW_CASES)
def test_advertiser_view_of_every_kind(room, activations, activated):
    r = room("v3", "retargeting")
    result = r.run("get_audiences_for_advertiser", {"activated_audiences.json": activations})
    assert result.returncode == 0, result.stderr
    with open(result.output / "activated_audiences.json") as f:
        view = json.load(f)
    offered = [a for a in unpublished_of("retarget", "sports", "travel")
               + unpublished_of("exclusion_targeting", "sports", "tiny", "travel") if a not in activated]
    assert view == {"advertiser_manifest_hash": "9c" if activated else None, "activated_audiences": activated + offered}


@pytest.mark.parametrize("version", LATER)
def test_model_quality_of_every_model_type(room, version):
    r = room(version, "lookalike")
    report = read_json(r, "retrieve_model_quality_report", "model_quality_report.json")
    # The evaluation node tries the three model types, with a ROC curve after the scope merge
    # whatever the room asks for; from v4 on the tiny audience type gets no model.
    types = ["sports", "tiny", "travel"] if version == "v3" else ["sports", "travel"]
    assert [(a["audience_type"], a["model_type"]) for a in report["audiences"]] == [
        (t, m) for t in types for m in ("XGB", "LOGIT", "KNN")]
    for entry in report["audiences"]:
        assert entry["pre_scope_merge"] == {} and list(entry["post_scope_merge"]) == ["ROC_CURVE"]
        if entry["audience_type"] == "sports":
            assert entry["num_seed_users"] == 300 and entry["post_scope_merge"]["ROC_CURVE"]["auc"] > 0.9
    assert not any(name.startswith("scores") for name in os.listdir(r.output("score_users_for_model_evaluation")))
    # The scoring node evaluates its own model as the room asks.
    own = read_json(r, "score_users", "model_quality.json")["audiences"]
    assert [(a["audience_type"], a["model_type"]) for a in own] == [(t, "XGB") for t in types]
    assert list(own[0]["pre_scope_merge"]) == ["ROC_CURVE"] and own[0]["post_scope_merge"]["JACCARD"] > 0.5


def test_seed_audience_size_filter(tmp_path):
    # Only 100 of the 200 travel users have segments or embeddings: the overlap statistics show
    # travel, but from v5 on it has too few seed users for a model.
    lacking = range(350, 450)
    published = datasets.published(segments=datasets.without(datasets.segments(), lacking),
                                   embeddings=datasets.without(datasets.embeddings(), lacking))
    modelled = {}
    for version in ("v4", "v5"):
        r = Room(tmp_path / version, version, ["ENABLE_LOOKALIKE"], published).run_all()
        modelled[version] = {a["audience_type"] for a in available(r)["lookalike"]}
    assert modelled == {"v4": {"sports", "travel"}, "v5": {"sports"}}


@pytest.mark.parametrize("version", ["v4", "v5"])
def test_activated_lookalike_audience_without_model(room, version):
    r = room(version, "lookalike")
    activations = json.dumps({"activated_audiences": [
        {"audience_type": "tiny", "activation_type": "lookalike", "reach": 5, "is_published": True}, ACTIVATIONS[0]]})
    persisted = r.run("persist_lookalike_audience_users", {"activated_audiences.json": activations})
    if version == "v4":
        assert safe_error(persisted) == refused("An activated lookalike audience has no lookalike model")
        return
    # From v5 on the other audiences are persisted all the same.
    assert persisted.returncode == 0, persisted.stderr
    with open(persisted.output / "activated_audience_users.json") as f:
        assert json.load(f)["activated_audiences"] == [
            {"audience_type": "tiny", "reach": 5, "users_file": None},
            {"audience_type": "sports", "reach": 10, "users_file": "users_002.csv"}]
    request = {"audience_type": "tiny", "activation_type": "lookalike", "reach": 5}
    result = r.run("get_audience_user_list", {"requested_audience.json": json.dumps(request),
                                              "activated_audiences.json": activations,
                                              "persist_lookalike_audience_users": persisted.output})
    assert safe_error(result) == refused("The requested lookalike audience has no lookalike model")


def test_padded_cells(tmp_path):
    # The sports users' first matching ids come padded with blanks: from v5 on they match.
    matching = "".join(f"{row.replace(',', ', ')} \n" if int(row[1:5]) in datasets.SPORTS else row + "\n"
                       for row in datasets.matching().splitlines())
    for version, overlap in (("v4", None), ("v5", 300)):
        r = Room(tmp_path / version, version, [], datasets.published(matching=matching))
        for node in ("ingest_audiences", "ingest_matching", "overlap_basic"):
            assert r.run(node).returncode == 0
        sports = read_json(r, "overlap_basic", "overlap.json")["overlap_statistics"][0]
        if overlap is None:
            assert sports["overlap_size"] is None
        else:
            assert near(sports["overlap_size"], overlap)
