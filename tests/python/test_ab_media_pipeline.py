"""Audience Builder rooms of every version run end to end as their users drive them: each room
compiled by the module with every analysis, the participants' tables uploaded, every request made
by the module's own functions and run in the enclave stand-in, node after node from the leaves'
validation on (fixtures/ab_media/enclave_room.py has the tables and their known answers)."""
import json
import os
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "ab_media"))
from enclave_room import (FEMALE, FITNESS, PLANTED, SCORED, SPORTS, TRAVEL, VERSIONS,  # noqa: E402
                          EVERY_FEATURE, AbRoom, advertiser, lookalike, read_json, rnx_protos,
                          rule_based, tables, user_list)

SPORTS_AUDIENCE = advertiser("sports", "sports")
TRAVEL_AUDIENCE = advertiser("travel", "travel", status="ready")
# A tenth of the scored users: as many as the planted look-alikes.
REACH = 10
assert SCORED * REACH // 100 == len(PLANTED)
LOOKALIKE = lookalike("like-sports", "sports", REACH)
SAFE_ERROR = 3


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return rnx_protos(tmp_path_factory.mktemp("pb"))


@pytest.fixture(scope="module", params=VERSIONS)
def room(request, pb, tmp_path_factory):
    """A room of every analysis; its nodes run as the tests' requests need them."""
    room = AbRoom(tmp_path_factory.mktemp(request.param), pb, request.param, EVERY_FEATURE)
    room.publish_audiences(SPORTS_AUDIENCE, TRAVEL_AUDIENCE, LOOKALIKE)
    return room


def segment_attribute(version):
    """The name under which rule-based audiences filter on segments."""
    return "segments" if version in ("v0", "v1", "v2", "v3") else "segment"


def test_remarketing_lists_and_sizes(room):
    audiences = [SPORTS_AUDIENCE, TRAVEL_AUDIENCE]
    assert user_list(room.request("getAudienceUserListForAdvertiser", "sports", audiences)) == SPORTS
    assert user_list(room.request("getAudienceUserListForPublisher", "sports", audiences)) == SPORTS
    assert user_list(room.request("getAudienceUserListForAdvertiser", "travel", audiences)) == TRAVEL
    # The publisher gets no audience the advertiser has not published.
    refused = room.request("getAudienceUserListForPublisher", "travel", audiences, expect=SAFE_ERROR)
    assert "not published" in refused.error
    size = read_json(room.request("estimateAudienceSizeForAdvertiser", "sports", audiences), "audience_size.json")
    assert size["audience_id"] == "sports" and size["audience_size"] > 0


@pytest.mark.parametrize("exclude_seed, expected", [
    (None, PLANTED),
    (True, PLANTED),
    (False, sorted(SPORTS + PLANTED)),
])
def test_lookalike_audience(room, exclude_seed, expected):
    """The lookalike payload holds the lookalike audience alone; its seed is the audience that the
    generate payload holds, whose users the model scored against."""
    like = lookalike("like-sports", "sports", REACH, exclude_seed)
    audiences = [SPORTS_AUDIENCE, like]
    assert user_list(room.request("getAudienceUserListForAdvertiserLal", "like-sports", audiences)) == expected
    size = read_json(room.request("estimateAudienceSizeForAdvertiserLal", "like-sports", audiences),
                     "audience_size.json")
    assert size["audience_id"] == "like-sports" and size["audience_size"] > 0


@pytest.mark.parametrize("case", ["fitness not sports", "female look-alikes", "sports or look-alikes",
                                  "female travellers"])
def test_rule_based_audience(room, case):
    segment = segment_attribute(room.version)
    audiences, expected = {
        # On every publisher user: the fitness users that are no sports users.
        "fitness not sports": ([rule_based("r", "ALL_PUBLISHER_USERS", [(segment, "contains_any_of", ["fitness"])],
                                           [("diff", "sports")])], PLANTED),
        # On a lookalike audience, filtered.
        "female look-alikes": ([rule_based("r", "like-sports", [("gender", "contains_any_of", ["f"])])],
                               sorted(set(PLANTED) & set(FEMALE))),
        # An advertiser audience united with a lookalike one.
        "sports or look-alikes": ([rule_based("r", "sports", combine=[("union", "like-sports")])], FITNESS),
        "female travellers": ([rule_based("r", "ALL_PUBLISHER_USERS", [("gender", "contains_any_of", ["f"])],
                                          [("intersect", "travel")])], sorted(set(TRAVEL) & set(FEMALE))),
    }[case]
    audiences += [SPORTS_AUDIENCE, TRAVEL_AUDIENCE, LOOKALIKE]
    on_lookalike = case in ("female look-alikes", "sports or look-alikes")
    kind = "getAudienceUserListForAdvertiserLal" if on_lookalike else "getAudienceUserListForAdvertiser"
    assert user_list(room.request(kind, "r", audiences)) == sorted(expected)


def test_two_lookalike_audiences_of_different_seeds_are_refused(room):
    """One request scores against one seed: a target on two lookalike audiences of different seeds
    cannot be made, whichever of them the payloads grow from."""
    like_travel = lookalike("like-travel", "travel", REACH)
    target = rule_based("r", "like-sports", combine=[("union", "like-travel")])
    refused = room.request("getAudienceUserListForAdvertiserLal", "r",
                           [SPORTS_AUDIENCE, TRAVEL_AUDIENCE, LOOKALIKE, like_travel, target], expect=SAFE_ERROR,
                           refused_by="create_audience_user_list_lal")
    assert "grows from another seed audience" in refused.error


@pytest.mark.parametrize("kind, target", [("runCreateAudienceUserList", "sports"),
                                          ("runCreateAudienceUserListLal", "like-sports")])
def test_triggers_hand_nothing_on(room, kind, target):
    """Running a trigger computes its user list; the list reaches only the roles that may read it,
    through their own computations."""
    result = room.request(kind, target, [SPORTS_AUDIENCE, LOOKALIKE])
    assert list(result.output.iterdir()) == []
    created = "create_audience_user_list" + ("_lal" if kind.endswith("Lal") else "")
    assert read_json(room.results[created], "users.metadata.json")["audience_id"] == target


def sports_models(report):
    """Model kind -> AUC of the sports audience in a model quality report, in either build's form."""
    if "models" in report:  # up to the v2 build: one entry per audience type and model kind
        return {m["model_type"]: m["ROC_CURVE"]["auc"] for m in report["models"] if m["audience_type"] == "sports"}
    (sports,) = [a for a in report["audience_types"] if a["audience_type"] == "sports"]
    return {m["model_type"]: m["auc"] for m in sports["models"]}


def test_lookalike_statistics_and_model_quality(room):
    statistics = read_json(room.request("getLookalikeAudienceStatistics", "like-sports", [SPORTS_AUDIENCE, LOOKALIKE]),
                           "lookalike_audience_statistics.json")
    reaches = statistics.get("audience_sizes") or statistics["reaches"]
    assert REACH in [r["reach"] for r in reaches]
    models = sports_models(read_json(room.request("retrieveModelQualityReport"), "model_quality_report.json"))
    kinds = {"XGB", "LOGIT", "KNN"} | ({"HOWSO"} if room.version not in ("v0", "v1") else set())
    assert set(models) == kinds
    # The sports users stand apart by their segment.
    assert models["XGB"] > 0.8 and models["LOGIT"] > 0.8


def test_insights_and_data_attributes(room):
    insights = read_json(room.request("computeInsights"), "insights.json")
    assert {"sports", "travel"} <= {a["audience_type"] for a in insights["audiences"]}
    attributes = (room.request("getDataAttributes").output / "data_attributes.json").read_text()
    assert all(value in attributes for value in ("fitness", "news", "gender"))


def test_overlap_and_audience_views(room):
    overlap = json.loads((room.output("compute_overlap") / "overlap.metadata.json").read_text())["audiences"]
    # Noisy counts near the exact ones.
    assert sorted(overlap) == ["sports", "travel"] and abs(overlap["sports"]["overlap_count"] - len(SPORTS)) <= 5
    assert room.request("computeOverlapStatistics").output.exists()
    shown = read_json(room.request("getAudiencesForPublisher"), "audiences.json")
    assert [a["id"] for a in shown["audiences"]] == ["sports", "like-sports"]
    shown = read_json(room.request("getAudiencesForAdvertiser"), "audiences.json")
    assert [a["id"] for a in shown["audiences"]] == ["sports", "travel", "like-sports"]


@pytest.fixture(scope="module", params=VERSIONS)
def plain_room(request, pb, tmp_path_factory):
    """A room without remarketing and rule-based audiences. Up to v1, which reads the tables
    unvalidated, its publisher gave no segments."""
    uploads = tables()
    if request.param in ("v0", "v1"):
        del uploads["segments"]
    room = AbRoom(tmp_path_factory.mktemp(request.param + "-plain"), pb, request.param,
                  dict(enableLookalikeAudiences=True, enableInsights=True, enableAdvertiserAudienceDownload=True),
                  uploads)
    room.publish_audiences(SPORTS_AUDIENCE)
    return room


def test_refusals(plain_room):
    """Refusals every participant reads as they are."""
    room = plain_room
    if room.version in ("v0", "v1"):
        assert room.request("computeInsights", expect=SAFE_ERROR).error == (
            "Computation of data insights requires segments information")
    on_everyone = rule_based("r", "ALL_PUBLISHER_USERS", [("gender", "contains_any_of", ["f"])])
    refused = room.request("runCreateAudienceUserList", "r", [on_everyone], expect=SAFE_ERROR,
                           refused_by="create_audience_user_list")
    assert refused.error == "Target audience is rule-based, but rule-based audiences are not allowed in this DAV"
    # From v1 on an advertiser's audience is no download where the room allows no remarketing.
    if room.version == "v0":
        assert user_list(room.request("getAudienceUserListForAdvertiser", "sports", [SPORTS_AUDIENCE])) == SPORTS
    else:
        refused = room.request("getAudienceUserListForAdvertiser", "sports", [SPORTS_AUDIENCE], expect=SAFE_ERROR)
        assert refused.error == "Target audience is of type advertiser, but remarketing is not allowed in this DAV"
