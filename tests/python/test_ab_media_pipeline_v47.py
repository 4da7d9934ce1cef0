"""The worker scripts of Audience Builder rooms v4 to v7, taken from rooms the module compiled,
run computation by computation with their room's package archive on small tables whose answers
are known. The validation nodes' output (the validated tables) is given; the worker's Spark
session is the pandas stand-in of the media insights pipeline tests."""
import csv
import json
import os
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "ab_media"))
from runner import MEDIA_INSIGHTS, Room, standin_spark  # noqa: E402

sys.path.insert(0, str(MEDIA_INSIGHTS))
from compiled import load_protos  # noqa: E402
from room import SOURCE_DIR  # noqa: E402

# The package's libraries, which Debian builds for its python3 only: imported here, this file runs
# once, under that python3 (cmake/python.cmake), and a missing one fails the run.
import numpy, pandas, sklearn, xgboost  # noqa: E401,E402,F401

SAFE_ERROR = 3
USERS = [f"u{i:02}" for i in range(40)]
SPORTS = USERS[:15]  # matched into the advertiser's "sports" audience
TRAVEL = USERS[10:25]
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}


def tables():
    """The validated tables: matching ids m00.. of the users; segments "news" (even users) and
    "fans" (the sports users); age and gender; the advertiser's audiences with ids the
    publisher does not know."""
    import pandas as pd
    matching = pd.DataFrame({"user_id": USERS, "matching_id": [u.replace("u", "m") for u in USERS]})
    audiences = pd.DataFrame(
        [(u.replace("u", "m"), "sports") for u in SPORTS] + [(u.replace("u", "m"), "travel") for u in TRAVEL]
        + [("x1", "sports"), ("x2", "travel")], columns=["matching_id", "audience_type"])
    segments = pd.DataFrame([(u, "news") for u in USERS[::2]] + [(u, "fans") for u in SPORTS],
                            columns=["user_id", "segment"])
    demographics = pd.DataFrame({"user_id": USERS, "age": ["18-24", "25-34"] * 20, "gender": ["f"] * 20 + ["m"] * 20})
    return {"matching": matching, "audiences": audiences, "segments": segments, "demographics": demographics}


def embeddings_csv():
    # The sports users sit near (1, 1), the others near (-1, -1).
    rows = [f"{u},{1 + i / 100 if u in SPORTS else -1 - i / 100},{1.0 if u in SPORTS else -1.0}"
            for i, u in enumerate(USERS)]
    return ("\n".join(rows) + "\n").encode()


ADVERTISER = {"kind": "advertiser", "id": "sports", "audience_type": "sports"}
LOOKALIKE = {"kind": "lookalike", "id": "lal", "source_ref": "sports", "reach": 30, "exclude_seed_audience": True}
NEWS_FANS = {"kind": "rulebased", "id": "news-fans", "source_ref": "sports",
             "filters": {"boolean_op": "and", "filters": [{"operator": "contains_any_of", "attribute": "segment",
                                                           "values": ["news"]}]}}


def requested(target, *audiences):
    return json.dumps({"target_ref": target, "audiences": list(audiences)}).encode()


def audiences_json(statuses):
    return json.dumps({"version": "v1", "audiences": [
        {"id": i, "kind": "advertiser", "mutable": {"name": i, "status": s}} for i, s in statuses.items()]}).encode()


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE_DIR, tmp_path_factory.mktemp("protos"))


def compiled(version, **switches):
    """A room of VERSION created and compiled by the module."""
    import zantrel_dav_compiler._zrc_py as m
    payload = dict(id="room", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
                   publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=[], agencyEmails=[],
                   enableDebugMode=False, enableInsights=False, enableLookalikeAudiences=False,
                   enableRemarketing=False, enableDataPartner=False, enableHideAbsoluteValuesFromInsights=False,
                   enableRuleBasedAudiences=False, authenticationRootCertificatePem="PEM", matchingIdFormat="STRING",
                   driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
                   pythonEnclaveSpecification=dict(ENCLAVE, id="python"))
    payload.update(switches)
    return m.compile_ab_media_dav_serialized(m.create_ab_media_dav_serialized(json.dumps({version: payload})))


def read_json(folder, name):
    with open(folder / name) as f:
        return json.load(f)


def users_of(folder):
    return sorted(standin_spark().SparkSession("t", {}).read.parquet(str(folder / "users.parquet")).toPandas()["user_id"])


def user_list(folder):
    with open(folder / "audience_users.csv") as f:
        return [row[0] for row in csv.reader(f)]


def test_lookalike_room(tmp_path, pb):
    data = compiled("v7", enableLookalikeAudiences=True, enableRemarketing=True, enableInsights=True,
                    enableAdvertiserAudienceDownload=True, enableRuleBasedAudiences=True,
                    modelEvaluation={"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": ["ROC_CURVE"]})
    room = Room(tmp_path, data, pb, published={
        "embeddings": embeddings_csv(),
        "audiences.json": audiences_json({"sports": "published", "lal": "published", "news-fans": "ready"}),
        "generate_audience.json": requested("sports", ADVERTISER),
        "lal_audience.json": requested("lal", ADVERTISER, LOOKALIKE),
    }, validated=tables())
    for node in ("ingest_embeddings", "compute_relevant_users", "compute_overlap"):
        room.run(node)
    overlap = read_json(room.shown["compute_overlap"], "overlap.metadata.json")["audiences"]
    assert sorted(overlap) == ["sports", "travel"]
    assert abs(overlap["sports"]["overlap_count"] - 15) <= 5  # noisy
    insights = read_json(room.run("compute_insights"), "insights.json")
    assert [a["audience_type"] for a in insights["audiences"]] == [None, "sports", "travel"]

    created = room.run("create_audience_user_list")
    assert users_of(created) == SPORTS
    assert read_json(created, "users.metadata.json") == {"audience_id": "sports", "audience_size": 15}
    # The trigger hands nothing of the list on: only the roles that may read it get it.
    assert list(room.run("run_create_audience_user_list").iterdir()) == []
    assert user_list(room.run("get_audience_user_list_for_publisher")) == SPORTS
    assert read_json(room.run("estimate_audience_size_for_advertiser"), "audience_size.json") == {
        "audience_id": "sports", "audience_size": 100}

    for node in ("prepare_user_data", "score_users", "score_users_for_model_evaluation",
                 "retrieve_model_quality_report"):
        room.run(node)
    report = read_json(room.shown["retrieve_model_quality_report"], "model_quality_report.json")
    assert {m["model_type"] for m in report["audience_types"][0]["models"]} == {"XGB", "LOGIT", "KNN", "HOWSO"}
    lookalike = room.run("create_audience_user_list_lal")
    users = users_of(lookalike)
    assert len(users) == 8  # 30 percent of the 25 scored users
    assert not set(users) & set(SPORTS)
    assert user_list(room.run("get_audience_user_list_for_advertiser_lal")) == users
    assert list(room.run("run_create_audience_user_list_lal").iterdir()) == []


def test_sessions_over_named_inputs(tmp_path, pb):
    """v4 to v6 name the inputs of their Spark sessions; the v4 package sizes the session by them."""
    data = compiled("v4", enableLookalikeAudiences=True, enableRemarketing=True, enableInsights=True,
                    enableAdvertiserAudienceDownload=True, enableRuleBasedAudiences=True,
                    modelEvaluation={"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": ["ROC_CURVE"]})
    room = Room(tmp_path, data, pb, published={
        "embeddings": embeddings_csv(), "audiences.json": audiences_json({"news-fans": "published"}),
        "generate_audience.json": requested("news-fans", ADVERTISER, NEWS_FANS),
    }, validated=tables())
    for node in ("ingest_embeddings", "compute_relevant_users", "compute_overlap", "create_audience_user_list"):
        room.run(node)
    news_fans = [u for u in SPORTS if int(u[1:]) % 2 == 0]
    assert users_of(room.shown["create_audience_user_list"]) == news_fans
    assert user_list(room.run("get_audience_user_list_for_publisher")) == news_fans


def test_refusals(tmp_path, pb):
    """Clean failures, as messages every participant may read: a rule-based audience over a room
    without segments, insights without segments, a list of an audience the advertiser did not
    publish, a rule-based audience in a room without rule-based audiences."""
    data = compiled("v7", enableRemarketing=True, enableInsights=True, enableRuleBasedAudiences=True)
    validated = tables()
    del validated["segments"]
    room = Room(tmp_path, data, pb, published={
        "embeddings": b"", "audiences.json": audiences_json({"news-fans": "ready"}),
        "generate_audience.json": requested("news-fans", ADVERTISER, NEWS_FANS),
    }, validated=validated)
    for node in ("ingest_embeddings", "compute_relevant_users", "compute_overlap"):
        room.run(node)
    room.run("create_audience_user_list", expect=SAFE_ERROR)
    assert "The audience filters on segments, but the room has no segments data" in room.stderr
    room.run("compute_insights", expect=SAFE_ERROR)
    assert "Computation of data insights requires segments information" in room.stderr
    room.run("get_audience_user_list_for_publisher", expect=SAFE_ERROR)
    assert "The audience user list has not been created" in room.stderr or "not published" in room.stderr

    # Without the rule-based feature the create script refuses a rule-based target.
    plain = Room(tmp_path / "plain", compiled("v6", enableRemarketing=True), pb, published={
        "embeddings": b"", "audiences.json": b"", "generate_audience.json": requested("news-fans", ADVERTISER, NEWS_FANS),
    }, validated=tables())
    for node in ("ingest_embeddings", "compute_relevant_users", "compute_overlap"):
        plain.run(node)
    plain.run("create_audience_user_list", expect=SAFE_ERROR)
    assert "Target audience is rule-based, but rule-based audiences are not allowed in this DAV" in plain.stderr
    # An empty audiences file: the advertiser sees one default audience per overlap audience type.
    defaults = read_json(plain.run("get_audiences_for_advertiser"), "audiences.json")
    assert [a["id"] for a in defaults["audiences"]] == ["overlap-sports", "overlap-travel"]
    assert defaults["audiences"][0]["audience_size"] in (0, 100)
    assert read_json(plain.run("get_audiences_for_publisher"), "audiences.json")["audiences"] == []
