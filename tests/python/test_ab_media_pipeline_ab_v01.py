"""The worker scripts of Audience Builder rooms v0 and v1 with the package archive of their
version, run container by container in the order of their room's graph on the small datasets of
the media insights pipeline (fixtures/media_insights/datasets.py), whose answers are known: the
publisher's users 0 to 299 are the advertiser's "sports" audience, 250 to 449 its "travel"
audience, and the users 500 to 599 look like the sports users without being known to the
advertiser."""
import json
import os
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "ab_media"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
import datasets  # noqa: E402
from ab_room import AbRoom, room_config  # noqa: E402

EVERY_FEATURE = ["ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_INSIGHTS", "ENABLE_REMARKETING",
                 "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_DEBUG_MODE", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD",
                 "ENABLE_RULE_BASED_AUDIENCES"]
EVALUATION = {"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": ["JACCARD", "DISTANCE_TO_EMBEDDING"]}
SAFE_ERROR = 3


def advertiser(id_, audience_type, status):
    return {"kind": "advertiser", "id": id_, "audience_type": audience_type, "audience_size": None,
            "mutable": {"name": id_, "status": status, "created_at": None}}


SPORTS = advertiser("a-sports", "sports", "published")
TRAVEL = advertiser("a-travel", "travel", "ready")
LOOKALIKE = {"kind": "lookalike", "id": "lal-sports", "source_ref": "a-sports", "reach": 10,
             "exclude_seed_audience": None, "mutable": {"name": "like sports", "status": "published",
                                                        "created_at": None}}
# The fitness users that are no sports users: the users 500 to 599.
FITNESS_NOT_SPORTS = {"kind": "rulebased", "id": "rb-fitness", "source_ref": "ALL_PUBLISHER_USERS",
                      "filters": {"boolean_op": "and", "filters": [
                          {"operator": "contains_any_of", "attribute": "segments", "values": ["fitness"]}]},
                      "combine": [{"operator": "diff", "source_ref": "a-sports", "filters": None}],
                      "mutable": {"name": "fitness", "status": "published", "created_at": None}}


def payload(target, *audiences):
    return json.dumps({"target_ref": target["id"], "audiences": [target, *audiences]})


def published(generate=payload(SPORTS), lal=payload(LOOKALIKE, SPORTS), audiences=(SPORTS, TRAVEL, LOOKALIKE)):
    leaves = {"generate_audience.json": generate, "lal_audience.json": lal}
    if audiences is not None:
        leaves["audiences.json"] = json.dumps({"version": 1, "audiences": list(audiences)})
    return datasets.published(**leaves)


# The scripts that load no room configuration write no timer report.
UNTIMED = ("compute_relevant_users", "compute_overlap", "get_data_attributes", "score_users_for_model_evaluation",
           "retrieve_model_quality_report", "run_create_audience_user_list", "run_create_audience_user_list_lal",
           "get_audiences_for_advertiser", "get_audiences_for_publisher")


@pytest.fixture(scope="module")
def room(tmp_path_factory):
    """The v1 room of every feature with every container run once; the other tests run single
    containers of it again, on other parameters or another configuration."""
    return AbRoom(tmp_path_factory.mktemp("v1"), "v1", EVERY_FEATURE, published(), EVALUATION).run_all(leave_out=())


def read_json(room, node, name):
    with open(room.output(node) / name) as f:
        return json.load(f)


def users(output):
    with open(output / "audience_users.csv") as f:
        return f.read().split()


def refused(message):
    return SAFE_ERROR, f"safe error: {message}\n"


def outcome(result):
    return result.returncode, result.stderr


def test_every_container_runs_and_reports_its_timing_in_debug_mode(room):
    assert len(room.containers) == 29
    for name in room.containers:
        assert (room.output(name) / "timer_report.csv").exists() == (name not in UNTIMED), name
    # The triggers show what they mount: their script and the user list they ran.
    for trigger, user_list in (("run_create_audience_user_list", "create_audience_user_list"),
                               ("run_create_audience_user_list_lal", "create_audience_user_list_lal")):
        shown = room.output(trigger)
        assert sorted(os.listdir(shown)) == [user_list, "run.py"]
        assert sorted(os.listdir(shown / user_list)) == sorted(os.listdir(room.output(user_list)))


def test_overlap_and_its_statistics(room):
    metadata = read_json(room, "compute_overlap", "overlap.metadata.json")["audiences"]
    assert sorted(metadata) == ["sports", "tiny", "travel"]
    # Noisy counts near the exact ones: 300 sports users of 400 advertiser ids, 200 travel users.
    assert abs(metadata["sports"]["overlap_count"] - 300) <= 5 and abs(metadata["travel"]["overlap_count"] - 200) <= 5
    statistics = read_json(room, "compute_overlap_statistics", "overlap_statistics.json")["overlap_statistics"]
    assert [s["audience_type"] for s in statistics] == ["sports", "tiny", "travel"]
    assert statistics[0]["overlap_size"] % 10 == 0 and abs(statistics[0]["overlap_size"] - 300) <= 10


def test_audience_lists_and_estimates(room):
    # The advertiser's audience "sports" is the 300 publisher users matched into it.
    sports = datasets.users(datasets.SPORTS)
    assert users(room.output("get_audience_user_list_for_publisher")) == sports
    assert users(room.output("get_audience_user_list_for_advertiser")) == sports
    for who in ("publisher", "advertiser"):
        assert read_json(room, f"estimate_audience_size_for_{who}", "audience_size.json") == {
            "audience_id": "a-sports", "audience_size": 300}
    # The lookalike audience: a tenth of the 700 other relevant users, most of them like the seed.
    lookalikes = users(room.output("get_audience_user_list_for_publisher_lal"))
    assert len(lookalikes) == 70 and not set(lookalikes) & set(sports)
    assert len(set(lookalikes) & set(datasets.users(datasets.LOOKALIKES))) >= 60
    assert users(room.output("get_audience_user_list_for_advertiser_lal")) == lookalikes
    statistics = read_json(room, "get_lookalike_audience_statistics_id", "lookalike_audience_statistics.json")
    assert statistics["seed_size"] == 300 and {"reach": 10, "size": 70} in statistics["audience_sizes"]
    assert set(statistics["evaluations"]) == {"pre_scope_merge", "post_scope_merge"}


def test_rule_based_audience(room):
    generate = {"generate_audience.json": payload(FITNESS_NOT_SPORTS, SPORTS),
                "audiences.json": json.dumps({"version": 1, "audiences": [SPORTS, FITNESS_NOT_SPORTS]})}
    created = room.run("create_audience_user_list", generate)
    assert created.returncode == 0, created.stderr
    result = room.run("get_audience_user_list_for_publisher", dict(generate, create_audience_user_list=created.output))
    assert users(result.output) == datasets.users(datasets.LOOKALIKES)
    attributes = read_json(room, "get_data_attributes", "data_attributes.json")
    assert attributes["segments"] == sorted(["cars", "fitness", "food", "music", "news", "outdoor"])
    assert attributes["demographics"]["gender"] == ["f", "m"]


@pytest.mark.parametrize("version", ["v0", "v1"])
def test_refusals(room, tmp_path, version):
    # The room's own outputs, run by the scripts of VERSION.
    r = AbRoom(tmp_path, version, EVERY_FEATURE, {})
    r.shown.update((node, shown) for node, shown in room.shown.items() if node != "zt_media_dav")
    without_rules = {"config.json": room_config(["ENABLE_REMARKETING"])}
    result = r.run("create_audience_user_list", dict(without_rules, **{
        "generate_audience.json": payload(FITNESS_NOT_SPORTS, SPORTS)}))
    assert outcome(result) == refused(
        "Target audience is rule-based, but rule-based audiences are not allowed in this DAV")
    # An audience the advertiser has not published is no publisher's; the advertiser may have it.
    travel = {"generate_audience.json": payload(TRAVEL)}
    travel["create_audience_user_list"] = r.run("create_audience_user_list", travel).output
    assert outcome(r.run("get_audience_user_list_for_publisher", travel)) == refused(
        "The requested audience is not published")
    assert users(r.run("get_audience_user_list_for_advertiser", travel).output) == datasets.users(datasets.TRAVEL)
    # From v1 on an advertiser's audience is no download where the room allows no remarketing.
    without_remarketing = {"config.json": room_config(["ENABLE_RULE_BASED_AUDIENCES", "ENABLE_LOOKALIKE_AUDIENCES"])}
    # The lookalike downloads check the target of their own parameter.
    for node, parameter in (("get_audience_user_list_for_publisher", "generate_audience.json"),
                            ("get_audience_user_list_for_advertiser_lal", "lal_audience.json")):
        result = r.run(node, dict(without_remarketing, **{parameter: payload(SPORTS)}))
        if version == "v0":
            assert result.returncode == 0, result.stderr
        else:
            assert outcome(result) == refused(
                "Target audience is of type advertiser, but remarketing is not allowed in this DAV")


def test_audiences_shown_before_any_are_published(room):
    hidden = {"config.json": room_config(["ENABLE_HIDE_ABSOLUTE_AUDIENCE_SIZES"]), "audiences.json": None}
    advertiser = room.run("get_audiences_for_advertiser", hidden)
    with open(advertiser.output / "audiences.json") as f:
        document = json.load(f)
    assert [a["id"] for a in document["audiences"]] == ["overlap-sports", "overlap-tiny", "overlap-travel"]
    assert "audience_size" not in document["audiences"][0]
    assert document["matching_manifest_hash"] is None and document["version"] == 1
    publisher = room.run("get_audiences_for_publisher", hidden)
    with open(publisher.output / "audiences.json") as f:
        document = json.load(f)
    assert document["audiences"] == [] and "matching_manifest_hash" not in document
    statistics = room.run("compute_overlap_statistics", hidden)
    with open(statistics.output / "overlap_statistics.json") as f:
        sports = json.load(f)["overlap_statistics"][0]
    assert sports["overlap_size"] is None and sports["overlap_ratio"] > 0.7


def test_publisher_sees_published_audiences_only(room):
    shown = read_json(room, "get_audiences_for_publisher", "audiences.json")
    assert [a["id"] for a in shown["audiences"]] == ["a-sports", "lal-sports"] and shown["version"] == 1
    with_sizes = read_json(room, "get_audiences_for_advertiser", "audiences.json")
    assert with_sizes["audiences"] == [SPORTS, TRAVEL, LOOKALIKE]


def test_insights_and_model_quality(room):
    insights = read_json(room, "compute_insights", "insights.json")
    fitness = next(a for a in insights["attributes"] if a["audience_type"] == "sports" and a["value"] == "fitness")
    assert abs(fitness["share"] - 1.0) < 0.03 and abs(fitness["affinity_ratio"] - 2.5) < 0.2
    report = read_json(room, "retrieve_model_quality_report", "model_quality_report.json")["models"]
    sports = {m["model_type"]: m for m in report if m["audience_type"] == "sports"}
    assert list(sports) == ["XGB", "LOGIT", "KNN"]
    assert all(m["ROC_CURVE"]["auc"] > 0.8 for m in sports.values())
