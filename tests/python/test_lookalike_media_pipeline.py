"""The worker scripts of lookalike media rooms (legacy rooms v0 to v2, computations v0 to v3) with
the package archive of their room, run container by container in the order of the room's graph on
small datasets whose answers are known (fixtures/lookalike_media/lm_datasets.py), through the
runner of the media insights rooms; and the relations between the scripts of the rooms."""
import difflib
import json
import os
import sys

import pytest

FIXTURES = os.path.join(os.path.dirname(__file__), "fixtures")
sys.path.insert(0, os.path.join(FIXTURES, "media_insights"))
sys.path.insert(0, os.path.join(FIXTURES, "lookalike_media"))
import lm_datasets  # noqa: E402
from lm_graph import ON_REQUEST, ROOMS, VIEWS, archive, containers, script  # noqa: E402
from lm_room import LookalikeRoom  # noqa: E402
from compiled import CompiledRoom, load_protos  # noqa: E402
from room import ASSETS, SOURCE_DIR  # noqa: E402

# The package's libraries, which Debian builds for its python3 only: imported here, this file runs
# once, under that python3 (cmake/python.cmake), and a missing one fails the run.
import numpy, pandas, sklearn  # noqa: E401,E402,F401

# Computation v0 carries legacy v2's files and v2 computation v1's: one run of each content.
DISTINCT = ["legacy_v0", "legacy_v1", "legacy_v2", "compute_v1", "compute_v3"]
EVALUATION = {"preScopeMerge": ["ROC_CURVE", "JACCARD"], "postScopeMerge": ["DISTANCE_TO_EMBEDDING"]}
SAFE_ERROR = 3


# ---- rooms compiled by the module ---------------------------------------------------------------
# The rooms whose scripts run are compiled by the module: their containers, scripts, package
# archive and configuration are taken from the compiled room's own nodes.

@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE_DIR, tmp_path_factory.mktemp("protos"))


ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
PARTICIPANTS = dict(id="room", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
                    publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=[], agencyEmails=[],
                    authenticationRootCertificatePem="PEM", matchingIdFormat="STRING",
                    driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
                    pythonEnclaveSpecification=dict(ENCLAVE, id="python"),
                    enableAuditLogRetrieval=False, enableDevComputations=False)


def compiled_room(pb, name, model_evaluation=None):
    """The room NAME (lm_graph.ROOMS) created and compiled by the module; its features."""
    import zantrel_dav_compiler._zrc_py as m
    version = name.split("_")[1]
    if name.startswith("legacy"):
        document = json.dumps({version: dict(PARTICIPANTS, enableDownloadByPublisher=False,
                                             enableDownloadByAdvertiser=False, enableDownloadByAgency=False,
                                             enableOverlapInsights=True)})
    else:
        record = dict(PARTICIPANTS, **({} if version == "v0" else {"enableDebugMode": False}))
        if model_evaluation:
            record["modelEvaluation"] = model_evaluation
        document = m.create_lookalike_media_data_room_serialized(json.dumps({"v3": {version: record}}))
    return (CompiledRoom(m.compile_lookalike_media_data_room_serialized(document), pb),
            m.get_lookalike_media_data_room_features_serialized(document))


@pytest.mark.parametrize("name", ROOMS)
def test_compiled_rooms_lay_out_the_scripts_and_archive(pb, name):
    compiled, features = compiled_room(pb, name, None if name in ("legacy_v0", "compute_v0") else EVALUATION)
    expected = containers(name, features)
    got = compiled.python_containers()
    assert [(c.name, c.mounts) for c in got] == [(c.name, c.mounts) for c in expected]
    for c, e in zip(got, expected):
        assert c.content == (ASSETS / e.script).read_text(), c.name
    assert compiled.static("zt_media_dav") == (ASSETS / archive(name)).read_bytes()


@pytest.fixture(scope="module")
def ran(tmp_path_factory, pb):
    rooms = {}

    def get(name):
        if name not in rooms:
            evaluation = EVALUATION if name == "compute_v1" else None
            compiled, features = compiled_room(pb, name, evaluation)
            rooms[name] = LookalikeRoom(tmp_path_factory.mktemp(name), name, lm_datasets.published(),
                                        lm_datasets.ACTIVATED, features, evaluation,
                                        compiled=compiled).run_all(leave_out=ON_REQUEST)
        return rooms[name]
    return get


def read_json(r, node, name):
    with open(r.output(node) / name) as f:
        return json.load(f)


def request(r, audience_type, reach):
    return r.run("get_lookalike_audience",
                 {"requested_audience.json": json.dumps({"audienceType": audience_type, "reach": reach})})


@pytest.mark.parametrize("name", DISTINCT)
def test_overlap_and_consentless_insights(ran, name):
    r = ran(name)
    overlap = {a["audience_type"]: a for a in read_json(r, "overlap_basic", "overlap.json")["audience_types"]}
    # 300 sports ids all known; 250 travel ids, 200 of them known. Only legacy v0 rounds.
    assert overlap["sports"] == {"audience_type": "sports", "advertiser_size": 300, "overlap_size": 300}
    assert overlap["travel"]["overlap_size"] == 200
    assert overlap["travel"]["advertiser_size"] == (300 if name == "legacy_v0" else 250)

    insights = read_json(r, "consentless_overlap_insights", "segments.json")["audiences"]
    sports = next(a for a in insights if a["audience_type"] == "sports")
    assert sports["reach"] is None
    fitness = next(s for s in sports["segments"] if s["value"] == "fitness")
    # Every sports user has fitness, 400 of the 1000 relevant users do (give or take the noise).
    assert abs(fitness["share"] - 1.0) <= (0.1 if name == "compute_v3" else 0)
    assert abs(fitness["affinity_ratio"] - 2.5) < 0.3
    statistics = read_json(r, "consentless_overlap_insights", "overlap.json")
    if name == "compute_v3":
        # Noisy counts near the exact ones, and the noisy publisher total.
        assert abs(sports["overlap_size"] - 300) <= 60 and abs(fitness["count"] - 300) <= 60
        assert abs(statistics["total_publisher"] - 1000) <= 60
    else:
        # Rounded to hundreds: segments of fewer than 100 sports users are not shown.
        assert sports["overlap_size"] == 300 and fitness["count"] == 300
        assert "total_publisher" not in statistics
    assert not os.path.exists(r.output("consentless_overlap_insights") / "db.db")


@pytest.mark.parametrize("name", DISTINCT)
def test_lookalike_audience(ran, name):
    r = ran(name)
    sizes = read_json(r, "compute_audience_sizes", "audience_sizes.json")["audience_sizes"]
    # 700 users are scored for sports (the 300 seed users are not).
    assert {"audience_type": "sports", "reach": 10, "size": 70} in sizes
    created = read_json(r, "create_activated_audiences", "activated_audience_users.json")["activated_audiences"]
    assert [(a["audience_type"], a["reach"]) for a in created] == [("sports", 10), ("travel", 5)]

    result = request(r, "sports", 10)
    assert result.returncode == 0, result.stderr
    users = (result.output / "audience_users.csv").read_text().split()
    # The model finds the unknown sporty users u800 to u899.
    assert len(users) == 70 and all("u800" <= u <= "u899" for u in users)
    # Travel is activated but not published; golf is not activated.
    for audience_type, reach in (("travel", 5), ("golf", 10), ("sports", 20)):
        refused = request(r, audience_type, reach)
        assert (refused.returncode, refused.stderr) == (
            SAFE_ERROR, "safe error: The requested (audience, reach) is not in the list of published audiences\n")


def test_published_audience_without_its_users_file(ran, tmp_path):
    r = ran("legacy_v2")
    created = tmp_path / "created"
    created.mkdir()
    (created / "activated_audience_users.json").write_text(json.dumps({"activated_audiences": [
        {"audience_type": "sports", "reach": 10, "users_file": "activated_audience_0.csv"}]}))
    result = r.run("get_lookalike_audience", {"create_activated_audiences": created,
                                              "requested_audience.json": '{"audienceType": "sports", "reach": 10}'})
    assert result.returncode == SAFE_ERROR
    assert result.stderr.startswith("safe error: No file '") and result.stderr.endswith(
        "/input/create_activated_audiences/activated_audience_0.csv' containing the requested audience users\n")


@pytest.mark.parametrize("name", ["legacy_v0", "compute_v3"])
def test_modelled_insights_and_views(ran, name):
    r = ran(name)
    modelled = read_json(r, "modelled_audience_insights", "segments.json")["audiences"]
    assert [(a["audience_type"], a["reach"]) for a in modelled] == [("sports", 10), ("travel", 5)]
    # The publisher sees the published audience only.
    shown = read_json(r, "modelled_audience_insights_view", "segments.json")["audiences"]
    assert shown == modelled[:1]
    assert read_json(r, "view_activated_audiences", "activated_audiences.json") == lm_datasets.ACTIVATED
    assert read_json(r, "view_published_activated_audiences", "activated_audiences.json") == {
        "advertiser_manifest_hash": "9c1e", "activated_audiences": lm_datasets.ACTIVATED["activated_audiences"][:1]}


def test_views_without_an_activation(ran):
    r = ran("legacy_v1")
    empty = {"advertiser_manifest_hash": None, "activated_audiences": []}
    for node in ("view_activated_audiences", "view_published_activated_audiences"):
        result = r.run(node, {"activated_audiences.json": ""})
        assert result.returncode == 0, result.stderr
        assert json.loads((result.output / "activated_audiences.json").read_text()) == empty
    result = r.run("modelled_audience_insights_view", {"activated_audiences.json": None})
    assert json.loads((result.output / "segments.json").read_text()) == {"audiences": []}


def test_model_quality_report(ran, tmp_path):
    r = ran("compute_v1")
    report = read_json(r, "retrieve_model_quality_report", "model_quality.json")["audiences"]
    sports = next(a for a in report if a["audience_type"] == "sports")
    assert sports["num_seed_users"] == 300
    assert list(sports["pre_scope_merge"]) == ["ROC_CURVE", "JACCARD"]
    # A fifth of the negatives are the sporty users the advertiser does not know: they score high.
    assert 0.85 < sports["pre_scope_merge"]["ROC_CURVE"]["auc"] < 0.95
    assert sports["post_scope_merge"]["DISTANCE_TO_EMBEDDING"]["best_scored_users"] < 0.05
    # Scores of a room without evaluations have no report.
    plain = ran("compute_v3")
    refused = r.run("retrieve_model_quality_report", {"score_users": plain.output("score_users")})
    assert (refused.returncode, refused.stderr) == (
        SAFE_ERROR, "safe error: The lookalike models of this room were not evaluated\n")


def test_noise_is_seeded_by_the_task(ran):
    r = ran("compute_v3")
    again = r.run("consentless_overlap_insights", {"ingest_segments": r.output("ingest_segments")})
    assert again.returncode == 0, again.stderr
    for name in ("segments.json", "overlap.json"):
        assert (again.output / name).read_text() == (r.output("consentless_overlap_insights") / name).read_text()
    r.env = {"RESULT_HASH_HASH": ""}
    try:
        unseeded = r.run("consentless_overlap_insights", {"ingest_segments": r.output("ingest_segments")})
    finally:
        del r.env
    assert (unseeded.returncode, unseeded.stderr) == (
        SAFE_ERROR, "safe error: The noise of the insights cannot be seeded: the task's result hash is missing\n")


def test_debug_mode_writes_timer_reports(tmp_path):
    r = LookalikeRoom(tmp_path, "compute_v1", lm_datasets.published(), None, ["ENABLE_DEBUG_MODE"])
    for name in ("ingest_segments", "ingest_embeddings", "compute_relevant_users"):
        assert r.run(name).returncode == 0
    assert (r.output("ingest_segments") / "timer_report.csv").exists()
    assert (r.output("compute_relevant_users") / "timer_report.csv").exists()


def _text(room, name):
    return (ASSETS / script(room, name)).read_text()


def test_legacy_scripts_differ_in_the_package_name_only():
    same = ["ingest_demographics", "ingest_segments", "ingest_embeddings", "compute_relevant_users",
            "create_activated_audiences", "get_lookalike_audience", "compute_audience_sizes"]
    for name in same:
        v2 = _text("legacy_v2", name)
        assert _text("legacy_v0", name).replace("zt_media_dav-0.1.0", "zt_media_dav-0.3.0") == v2
        assert _text("legacy_v1", name).replace("zt_media_dav-0.2.0", "zt_media_dav-0.3.0") == v2
    # Legacy v1 takes computation v0's insights scripts, with its own package.
    for name in ("modelled_audience_insights",):
        assert _text("legacy_v1", name).replace("zt_media_dav-0.2.0", "zt_media_dav-0.3.0") == _text("compute_v0", name)
    for room in ROOMS:
        assert {c.script for c in containers(room) if c.name in VIEWS} == {
            f"lookalike_media/legacy_v0/scripts/{name}.py" for name in VIEWS}


def test_computation_v3_scripts_are_v1_with_two_edits():
    for name in ("consentless_overlap_insights", "modelled_audience_insights"):
        diff = [line for line in difflib.unified_diff(_text("compute_v1", name).splitlines(),
                                                      _text("compute_v3", name).splitlines(), lineterm="", n=0)
                if line[:1] in "+-" and line[:3] not in ("+++", "---")]
        assert diff == ["-ROUND_COUNTS_TO = 100", "-        round_counts_to=ROUND_COUNTS_TO,",
                        "+        add_noise=True,"], name
        lines = _text("compute_v3", name).splitlines()
        assert lines[lines.index("        add_noise=True,") - 1] == "        store_results_as_csv=False,"


def test_computation_v1_scripts_are_v0_with_the_new_unpacking():
    """Apart from the unpacking, the initialisation and blank lines, a script of computation v1
    that uses the package keeps every line of computation v0's."""
    def work(text, prelude):
        return [line for line in text.splitlines() if line.strip() and line not in prelude
                and "init_from_path" not in line]
    v0_prelude = set(_text("compute_v0", "ingest_segments").split("\n\n\nwith")[0].splitlines())
    v1_prelude = set(_text("compute_v1", "ingest_segments").split("\n\n\nwith")[0].splitlines())
    for c in containers("compute_v0"):
        if c.name in VIEWS or c.name == "score_users":
            continue
        assert work(_text("compute_v1", c.name), v1_prelude | v0_prelude) == work(
            _text("compute_v0", c.name), v0_prelude | v1_prelude), c.name
