"""Lookalike media rooms (legacy rooms v0 to v2, computations v0 to v3) run as their users run
them: each room created and compiled by the module, its tables uploaded to its leaves, the
audience requests compiled by the module, every container run by the enclave runner
(fixtures/enclave/runner.py) with the script and package bytes the room carries, on tables whose
answers are known (fixtures/lookalike_media/lm_datasets.py); and the relations between the scripts
of the rooms."""
import difflib
import json
import os
import sys

import pytest

FIXTURES = os.path.join(os.path.dirname(__file__), "fixtures")
sys.path.insert(0, FIXTURES)
sys.path.insert(0, os.path.join(FIXTURES, "media_insights"))
sys.path.insert(0, os.path.join(FIXTURES, "lookalike_media"))
import lm_datasets  # noqa: E402
from compiled import CompiledRoom, execute_parameters  # noqa: E402
from enclave.runner import SOURCE_DIR, Enclave, compiler, protos  # noqa: E402

ASSETS = SOURCE_DIR / "assets"

ROOMS = ["legacy_v0", "legacy_v1", "legacy_v2", "compute_v0", "compute_v1", "compute_v2", "compute_v3"]
VIEWS = ("modelled_audience_insights_view", "view_activated_audiences", "view_published_activated_audiences")

# Computation v0 carries legacy v2's files and v2 computation v1's: one run of each content, but
# for the lookalike audiences, which every room computes.
DISTINCT = ["legacy_v0", "legacy_v1", "legacy_v2", "compute_v1", "compute_v3"]
EVALUATION = {"preScopeMerge": ["ROC_CURVE", "JACCARD"], "postScopeMerge": ["DISTANCE_TO_EMBEDDING"]}
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
PARTICIPANTS = dict(id="room", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
                    publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=[], agencyEmails=[],
                    authenticationRootCertificatePem="PEM", matchingIdFormat="STRING",
                    driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
                    pythonEnclaveSpecification=dict(ENCLAVE, id="python"),
                    enableAuditLogRetrieval=False, enableDevComputations=False)
NOT_PUBLISHED = "The requested (audience, reach) is not in the list of published audiences"


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return protos(tmp_path_factory.mktemp("protos"))


def compiled_room(name, model_evaluation=None, debug=False):
    """The room NAME (ROOMS) created and compiled by the module; its features."""
    m = compiler()
    version = name.split("_")[1]
    if name.startswith("legacy"):
        document = json.dumps({version: dict(PARTICIPANTS, enableDownloadByPublisher=False,
                                             enableDownloadByAdvertiser=False, enableDownloadByAgency=False,
                                             enableOverlapInsights=True)})
    else:
        record = dict(PARTICIPANTS, **({} if version == "v0" else {"enableDebugMode": debug}))
        if model_evaluation:
            record["modelEvaluation"] = model_evaluation
        document = m.create_lookalike_media_data_room_serialized(json.dumps({"v3": {version: record}}))
    return (m.compile_lookalike_media_data_room_serialized(document),
            m.get_lookalike_media_data_room_features_serialized(document))


def uploaded(room, tables=None):
    for leaf, content in dict(lm_datasets.published(), **(tables or {})).items():
        room.upload(leaf, content)
    room.upload("activated_audiences.json", json.dumps(lm_datasets.ACTIVATED))
    return room


@pytest.fixture(scope="module")
def carried(pb):
    """The scripts of the room NAME as it carries them: {container: script text}, in its order."""
    rooms = {}

    def get(name):
        if name not in rooms:
            containers = CompiledRoom(compiled_room(name)[0], pb).python_containers()
            rooms[name] = {c.name: c.content for c in containers}
        return rooms[name]
    return get


@pytest.mark.parametrize("name", ROOMS)
def test_compiled_rooms_carry_frozen_scripts_and_archive(pb, name):
    data, _ = compiled_room(name, None if name in ("legacy_v0", "compute_v0") else EVALUATION)
    compiled = CompiledRoom(data, pb)
    ids = compiled.ids()
    containers = compiled.python_containers()
    for c in containers:
        # A script is the committed text of a script of its node's name; a container mounts nodes
        # of the room.
        assert c.content in {p.read_text() for p in ASSETS.glob(f"lookalike_media/*/scripts/{c.name}.py")}, c.name
        assert {node for _, node in c.mounts} <= set(ids), c.name
        # The package is mounted by every container that runs the workflow's code, not the views.
        assert ("zt_media_dav" in [node for _, node in c.mounts]) == (c.name not in VIEWS), c.name
    archives = {p.read_bytes() for p in ASSETS.glob("lookalike_media/*/zt_media_dav.tar.gz")}
    assert compiled.static("zt_media_dav") in archives
    # The model quality report, with a model evaluation, from computation v1 on.
    reports = "retrieve_model_quality_report" in [c.name for c in containers]
    assert reports == (name in ("compute_v1", "compute_v2", "compute_v3"))


@pytest.fixture(scope="module")
def ran(tmp_path_factory, pb):
    rooms = {}

    def get(name):
        if name not in rooms:
            data, _ = compiled_room(name, EVALUATION if name == "compute_v1" else None)
            room = uploaded(Enclave(tmp_path_factory.mktemp(name), data, pb))
            rooms[name] = room.run_all(leave_out=("get_lookalike_audience",))
        return rooms[name]
    return get


def read_json(room, node, name):
    with open(room.output(node) / name) as f:
        return json.load(f)


def request(room, audience_type, reach, expect=0):
    """Runs "get_lookalike_audience" for the request that the module compiles."""
    request = {"getLookalikeAudience": {"dataRoomIdHex": "00", "scopeIdHex": "0a",
                                        "requestedAudience": {"audienceType": audience_type, "reach": reach}}}
    data = compiler().compile_lookalike_media_request_serialized(json.dumps(request), b"\x00")
    for name, payload in execute_parameters(data, "get_lookalike_audience").items():
        room.parameter(name, payload)
    return room.run("get_lookalike_audience", expect=expect)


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
    # The ages are the data lab's buckets, described as given: half the sports users are 25-34, a
    # quarter in each other bucket (75 users, rounded up to 100 but too few once noisy).
    assert [age["value"] for age in sports["age_group"]] == ["25-34"] + ["18-24", "45-54"] * (name != "compute_v3")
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


@pytest.mark.parametrize("name", ROOMS)
def test_lookalike_audience(ran, name):
    r = ran(name)
    sizes = read_json(r, "compute_audience_sizes", "audience_sizes.json")["audience_sizes"]
    # 700 users are scored for sports (the 300 seed users are not).
    assert {"audience_type": "sports", "reach": 10, "size": 70} in sizes
    created = read_json(r, "create_activated_audiences", "activated_audience_users.json")["activated_audiences"]
    assert [(a["audience_type"], a["reach"]) for a in created] == [("sports", 10), ("travel", 5)]

    # The reach comes as the module writes it (10.0).
    users = (request(r, "sports", 10).output / "audience_users.csv").read_text().split()
    # The model finds the unknown sporty users u800 to u899.
    assert len(users) == 70 and all("u800" <= u <= "u899" for u in users)
    # Travel is activated but not published; golf is not activated.
    for audience_type, reach in (("travel", 5), ("golf", 10), ("sports", 20)):
        assert request(r, audience_type, reach, expect=3).error == NOT_PUBLISHED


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
    r.upload("activated_audiences.json", "")
    empty = {"advertiser_manifest_hash": None, "activated_audiences": []}
    for node in ("view_activated_audiences", "view_published_activated_audiences"):
        assert read_json(r, node, "activated_audiences.json") == empty
    assert read_json(r, "modelled_audience_insights_view", "segments.json") == {"audiences": []}
    r.upload("activated_audiences.json", json.dumps(lm_datasets.ACTIVATED))


def test_model_quality_report(ran):
    report = read_json(ran("compute_v1"), "retrieve_model_quality_report", "model_quality.json")["audiences"]
    sports = next(a for a in report if a["audience_type"] == "sports")
    assert sports["num_seed_users"] == 300
    assert list(sports["pre_scope_merge"]) == ["ROC_CURVE", "JACCARD"]
    # A fifth of the negatives are the sporty users the advertiser does not know: they score high.
    assert 0.85 < sports["pre_scope_merge"]["ROC_CURVE"]["auc"] < 0.95
    assert sports["post_scope_merge"]["DISTANCE_TO_EMBEDDING"]["best_scored_users"] < 0.05


def test_noise_is_seeded_by_the_task(ran):
    r = ran("compute_v3")
    node = "consentless_overlap_insights"
    names = ("segments.json", "overlap.json")

    def published(result):
        return [(result.output / name).read_text() for name in names]

    first = [(r.output(node) / name).read_text() for name in names]
    assert published(r.run(node)) == first
    # Another task draws other noise.
    assert all(a != b for a, b in zip(published(r.run(node, result_hash="0b" * 32)), first))
    assert r.run(node, expect=3, result_hash="").error == (
        "The noise of the insights cannot be seeded: the task's result hash is missing")


@pytest.mark.parametrize("name, tables, node, message", [
    # The data lab's layout: user_id, scope (here empty), then the values.
    ("legacy_v0", {"embeddings": "u1,,0.5\nu2,web,high\n"}, "ingest_embeddings",
     "The embeddings table holds a value that is not a number"),
    ("compute_v3", {"embeddings": "u1,web\nu2,\n"}, "ingest_embeddings",
     "The embeddings table has no embedding columns"),
])
def test_refusals(tmp_path, pb, name, tables, node, message):
    data, _ = compiled_room(name)
    assert uploaded(Enclave(tmp_path, data, pb), tables).run(node, expect=3).error == message


def test_debug_mode_writes_timer_reports(tmp_path, pb):
    data, _ = compiled_room("compute_v1", debug=True)
    r = uploaded(Enclave(tmp_path, data, pb))
    assert (r.output("ingest_segments") / "timer_report.csv").exists()
    assert (r.output("compute_relevant_users") / "timer_report.csv").exists()


def test_legacy_scripts_differ_in_the_package_name_only(carried):
    same = ["ingest_demographics", "ingest_segments", "ingest_embeddings", "compute_relevant_users",
            "create_activated_audiences", "get_lookalike_audience", "compute_audience_sizes"]
    for name in same:
        v2 = carried("legacy_v2")[name]
        assert carried("legacy_v0")[name].replace("zt_media_dav-0.1.0", "zt_media_dav-0.3.0") == v2
        assert carried("legacy_v1")[name].replace("zt_media_dav-0.2.0", "zt_media_dav-0.3.0") == v2
    # Legacy v1 takes computation v0's insights scripts, with its own package.
    for name in ("modelled_audience_insights",):
        v0 = carried("compute_v0")[name]
        assert carried("legacy_v1")[name].replace("zt_media_dav-0.2.0", "zt_media_dav-0.3.0") == v0
    # The views' scripts never changed.
    for room in ROOMS:
        assert [carried(room)[name] for name in VIEWS] == [carried("legacy_v0")[name] for name in VIEWS], room


def test_computation_v3_scripts_are_v1_with_two_edits(carried):
    for name in ("consentless_overlap_insights", "modelled_audience_insights"):
        diff = [line for line in difflib.unified_diff(carried("compute_v1")[name].splitlines(),
                                                      carried("compute_v3")[name].splitlines(), lineterm="", n=0)
                if line[:1] in "+-" and line[:3] not in ("+++", "---")]
        assert diff == ["-ROUND_COUNTS_TO = 100", "-        round_counts_to=ROUND_COUNTS_TO,",
                        "+        add_noise=True,"], name
        lines = carried("compute_v3")[name].splitlines()
        assert lines[lines.index("        add_noise=True,") - 1] == "        store_results_as_csv=False,"


def test_computation_v1_scripts_are_v0_with_the_new_unpacking(carried):
    """Apart from the unpacking, the initialisation and blank lines, a script of computation v1
    that uses the package keeps every line of computation v0's."""
    def work(text, prelude):
        return [line for line in text.splitlines() if line.strip() and line not in prelude
                and "init_from_path" not in line]
    v0_prelude = set(carried("compute_v0")["ingest_segments"].split("\n\n\nwith")[0].splitlines())
    v1_prelude = set(carried("compute_v1")["ingest_segments"].split("\n\n\nwith")[0].splitlines())
    for name in carried("compute_v0"):
        if name in VIEWS or name == "score_users":
            continue
        assert work(carried("compute_v1")[name], v1_prelude | v0_prelude) == work(
            carried("compute_v0")[name], v0_prelude | v1_prelude), name
