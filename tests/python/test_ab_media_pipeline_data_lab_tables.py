"""Audience Builder rooms v0 and v1 on the tables as a data lab hands them over (ages as its
buckets, embeddings as user_id, scope and values: fixtures/media_insights/datasets.py), with the
audience payloads that the module makes; and the noise of what their tasks publish, which the
task's result hash seeds."""
import json
import os
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "ab_media"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
import datasets  # noqa: E402
from ab_room import AbRoom  # noqa: E402
from compiled import compiler  # noqa: E402
from room import RESULT_HASH  # noqa: E402

FEATURES = ["ENABLE_RULE_BASED_AUDIENCES", "ENABLE_INSIGHTS"]
PUBLISHED = {"name": "x", "status": "published", "created_at": None}
SPORTS = {"kind": "advertiser", "id": "a-sports", "audience_type": "sports", "audience_size": None,
          "mutable": PUBLISHED}


def aged(id_, *ages):
    """The sports users of the age buckets AGES."""
    return {"kind": "rulebased", "id": id_, "source_ref": "a-sports", "combine": None, "mutable": PUBLISHED,
            "filters": {"boolean_op": "and", "filters": [
                {"operator": "contains_any_of", "attribute": "age", "values": list(ages)}]}}


AUDIENCES = [SPORTS, aged("rb-25-34", "25-34"), aged("rb-young-old", "18-24", "45-54")]


def parameters(target):
    """The parameter files of a request for the audience TARGET, as the module makes them."""
    payloads = json.loads(compiler().get_parameter_payloads(target, [json.dumps(a) for a in AUDIENCES]))
    assert payloads["lal"] is None
    return {"generate_audience.json": json.dumps(payloads["generate"])}


@pytest.fixture(scope="module")
def room(tmp_path_factory):
    rooms = {}

    def get(version):
        if version not in rooms:
            leaves = dict(parameters("a-sports"), **{"audiences.json": json.dumps({"version": 1, "audiences": AUDIENCES})})
            rooms[version] = AbRoom(tmp_path_factory.mktemp(version), version, FEATURES,
                                    datasets.published(**leaves)).run_all()
        return rooms[version]
    return get


def read_json(folder, name):
    with open(folder / name) as f:
        return json.load(f)


@pytest.mark.parametrize("version", ["v0", "v1"])
def test_age_buckets_are_attributes_and_filters(room, version):
    r = room(version)
    attributes = read_json(r.output("get_data_attributes"), "data_attributes.json")
    assert attributes["demographics"]["age"] == ["18-24", "25-34", "45-54"]
    # Half the sports users are 25-34; the others are 18-24 or 45-54.
    odd = {i for i in datasets.SPORTS if i % 2}
    for target, numbers in (("rb-25-34", odd), ("rb-young-old", datasets.SPORTS - odd)):
        created = r.run("create_audience_user_list", parameters(target))
        assert created.returncode == 0, created.stderr
        listed = r.run("get_audience_user_list_for_publisher",
                       dict(parameters(target), create_audience_user_list=created.output))
        assert listed.returncode == 0, listed.stderr
        assert (listed.output / "audience_users.csv").read_text().split() == datasets.users(numbers), target


@pytest.mark.parametrize("version", ["v0", "v1"])
def test_noise_is_seeded_by_the_task(room, version):
    r = room(version)

    def rerun(node, result_hash):
        r.env = {} if result_hash is None else {"RESULT_HASH_HASH": result_hash}
        try:
            return r.run(node, {"ingest_matching": r.output("ingest_matching")})
        finally:
            del r.env

    for node, name in (("compute_overlap", "overlap.metadata.json"), ("compute_insights", "insights.json")):
        first = (r.output(node) / name).read_text()
        again, other, unseeded = rerun(node, RESULT_HASH), rerun(node, "0b" * 32), rerun(node, None)
        assert (again.output / name).read_text() == first, node
        assert (other.output / name).read_text() != first, node
        assert (unseeded.returncode, unseeded.stderr) == (
            3, "safe error: The noise of the insights cannot be seeded: the task's result hash is missing\n")
