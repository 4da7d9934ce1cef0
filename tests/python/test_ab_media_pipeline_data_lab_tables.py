"""Audience Builder rooms, one of each build of the analysis package, on the tables as a data lab
hands them over (ages as its buckets, embeddings as user_id, scope and values:
fixtures/media_insights/datasets.py): each room created and compiled by the module, the audience
payloads and requests made by the module, every container run by the enclave runner
(fixtures/enclave/runner.py) with the bytes the room carries; and the noise of what the tasks
publish, which the task's result hash seeds."""
import json
import os
import sys

import pytest

FIXTURES = os.path.join(os.path.dirname(__file__), "fixtures")
sys.path.insert(0, FIXTURES)
sys.path.insert(0, os.path.join(FIXTURES, "media_insights"))
sys.path.insert(0, os.path.join(FIXTURES, "ab_media"))
import datasets  # noqa: E402
import enclave_room  # noqa: E402
from compiled import execute_parameters  # noqa: E402
from enclave.runner import Enclave, compiler, protos  # noqa: E402

VERSIONS = ["v0", "v1", "v2", "v4", "v7"]
PUBLISHED = {"name": "x", "status": "published", "created_at": None}
SPORTS = {"kind": "advertiser", "id": "a-sports", "audience_type": "sports", "audience_size": None,
          "mutable": PUBLISHED}


def aged(id_, *ages):
    """The sports users of the age buckets AGES."""
    return {"kind": "rulebased", "id": id_, "source_ref": "a-sports", "combine": None, "mutable": PUBLISHED,
            "filters": {"boolean_op": "and", "filters": [
                {"operator": "contains_any_of", "attribute": "age", "values": list(ages)}]}}


AUDIENCES = [SPORTS, aged("rb-25-34", "25-34"), aged("rb-young-old", "18-24", "45-54")]
ODD_SPORTS = {i for i in datasets.SPORTS if i % 2}  # the sports users aged 25-34
# From v2 on the room validates the tables as a data lab does: each audience row once, no empty
# segment.
VALID = {"audiences": "".join(sorted(set(datasets.audiences().splitlines(keepends=True)))),
         "segments": datasets.segments().replace("u0999,\n", "")}


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return protos(tmp_path_factory.mktemp("protos"))


def compiled(version):
    return enclave_room.compiled(version, enableInsights=True, enableRuleBasedAudiences=True)


@pytest.fixture(scope="module")
def room(tmp_path_factory, pb):
    rooms = {}

    def get(version):
        if version not in rooms:
            r = Enclave(tmp_path_factory.mktemp(version), compiled(version), pb)
            for leaf, content in datasets.published(**VALID).items():
                r.upload(leaf, content)
            r.upload("audiences.json", json.dumps({"version": 1, "audiences": AUDIENCES}))
            rooms[version] = r
        return rooms[version]
    return get


def read_json(folder, name):
    with open(folder / name) as f:
        return json.load(f)


def publisher_list(room, target):
    """The users of the audience TARGET that the publisher downloads, with the payload and the
    request that the module makes."""
    m = compiler()
    payloads = json.loads(m.get_parameter_payloads(target, [json.dumps(a) for a in AUDIENCES]))
    request = {"getAudienceUserListForPublisher": {"dataRoomIdHex": "00", "scopeIdHex": "0a",
                                                   "generateAudience": payloads["generate"]}}
    data = m.compile_ab_media_request_serialized(json.dumps(request), b"\x00")
    for name, payload in execute_parameters(data, "get_audience_user_list_for_publisher").items():
        room.parameter(name, payload)
    return (room.run("get_audience_user_list_for_publisher").output / "audience_users.csv").read_text().split()


@pytest.mark.parametrize("version", VERSIONS)
def test_age_buckets_are_attributes_and_filters(room, version):
    r = room(version)
    attributes = read_json(r.output("get_data_attributes"), "data_attributes.json")
    if "demographics" in attributes:  # to v3
        ages = attributes["demographics"]["age"]
    else:
        ages = next(a["values"] for a in attributes["attributes"] if a["attribute"] == "age")
    assert ages == ["18-24", "25-34", "45-54"]
    assert publisher_list(r, "rb-25-34") == datasets.users(ODD_SPORTS)
    assert publisher_list(r, "rb-young-old") == datasets.users(datasets.SPORTS - ODD_SPORTS)


@pytest.mark.parametrize("version", VERSIONS)
def test_noise_is_seeded_by_the_task(room, version):
    r = room(version)
    for node, name in (("compute_overlap", "overlap.metadata.json"), ("compute_insights", "insights.json")):
        first = (r.output(node) / name).read_text()
        assert (r.run(node).output / name).read_text() == first, node
        assert (r.run(node, result_hash="0b" * 32).output / name).read_text() != first, node
        assert r.run(node, expect=3, result_hash="").error == (
            "The noise of the insights cannot be seeded: the task's result hash is missing")
        r.run(node)
