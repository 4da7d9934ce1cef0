"""The three audience functions of Audience Builder rooms: which audiences one audience is built
from, whether a lookalike audience is among them, and the parameter payloads of its computations."""
import json

import pytest

import zantrel_dav_compiler._zrc_py as m

APU = "ALL_PUBLISHER_USERS"
DEPENDENCIES = "Failed to get audience dependencies: "
LOOKALIKE = "Failed to determine if audience depends on lookalike audience for Audience Builder DAV: "
PAYLOADS = "Failed to get parameter payloads: "
FUNCTIONS = [m.get_audience_dependencies, m.does_audience_depend_on_lookalike_audience, m.get_parameter_payloads]


def adv(id, **more):
    return json.dumps({"kind": "advertiser", "id": id, "audience_type": "t", **more})


def lal(id, seed, **more):
    return json.dumps({"kind": "lookalike", "id": id, "source_ref": seed, "reach": 10, **more})


def rb(id, source, *combined, **more):
    combine = [{"operator": "union", "source_ref": c, "filters": None} for c in combined]
    return json.dumps({"kind": "rulebased", "id": id, "source_ref": source, "combine": combine, **more})


def normal(text):
    """TEXT's audience as a payload holds it: every member, null for no value, no mutable data."""
    a = json.loads(text)
    members = {"advertiser": ["id", "audience_type", "audience_size"],
               "lookalike": ["id", "source_ref", "reach", "exclude_seed_audience"],
               "rulebased": ["id", "source_ref", "filters", "combine"]}[a["kind"]]
    return {"kind": a["kind"], **{k: a.get(k) for k in members}, "mutable": None}


def payload(target, *audiences):
    return {"target_ref": target, "audiences": [normal(a) for a in audiences]}


def oserror(call):
    with pytest.raises(OSError) as raised:
        call()
    return str(raised.value)


A, B = adv("A"), adv("B")
L = lal("L", "A")


@pytest.mark.parametrize("function", FUNCTIONS, ids=lambda f: f.__name__)
@pytest.mark.parametrize("texts", [[A, "{"], [A, "{}"], [A, A + " x"], [A, json.dumps({"kind": "seed"})], ["null"]],
                         ids=["not json", "no kind", "trailing text", "unknown kind", "null"])
def test_a_text_that_is_no_audience_fails_with_the_fixed_text_alone(function, texts):
    assert oserror(lambda: function("A", texts)) == "Failed to convert audience"


@pytest.mark.parametrize("function", FUNCTIONS, ids=lambda f: f.__name__)
def test_audiences_may_come_as_a_tuple_with_whitespace_around_each(function):
    function("A", (" \n" + A + "\t ",))


class Made:
    """A sequence that makes a new str each time an item is asked for, so that only the call holds it
    (and one freed too early leaves its memory to the next one)."""

    def __init__(self, texts):
        self.texts = texts

    def __len__(self):
        return len(self.texts)

    def __getitem__(self, i):
        return "".join(list(self.texts[i]))


@pytest.mark.parametrize("function", FUNCTIONS, ids=lambda f: f.__name__)
def test_audiences_made_while_they_are_read_give_what_the_list_gives(function):
    texts = [adv("A"), adv("B"), adv("C"), lal("L", "A"), rb("R", "L", "B", "C")]
    assert function("R", Made(texts)) == function("R", texts)


@pytest.mark.parametrize(
    "target, audiences, dependencies, lookalike",
    [
        ("A", [A], set(), False),
        ("L", [A, L], {"A"}, True),
        ("R", [A, B, L, rb("X", "B", "L"), rb("R", "X")], {"A", "B", "L", "X"}, True),
        ("R", [A, rb("B", "A"), rb("R", "A", "B")], {"A", "B"}, False),
        ("R", [rb("R", APU)], set(), False),
        (APU, [A, lal(APU, "A")], set(), True),
        ("R", [lal("X", "A"), A, adv("X"), rb("R", "X")], {"X"}, False),  # the later X counts
    ],
    ids=["advertiser", "lookalike target", "lookalike in a combinator", "diamond", "all publisher users source",
         "all publisher users borne", "duplicate id"],
)
def test_dependencies_and_lookalike_answer(target, audiences, dependencies, lookalike):
    ids = m.get_audience_dependencies(target, audiences)
    assert isinstance(ids, list) and len(ids) == len(set(ids)) and set(ids) == dependencies
    assert m.does_audience_depend_on_lookalike_audience(target, audiences) is lookalike


@pytest.mark.parametrize(
    "target, audiences, text",
    [
        ("Z", [A], "Audience with id 'Z' not found"),
        ("A", [], "Audience with id 'A' not found"),
        ("A", [A, lal("Q", "gone")], "Audience with id 'gone' not found"),
        ("L", [lal("L", "L")], "Node with id 'L' cannot be referenced"),
        ("T", [rb("T", "U"), rb("U", "T")], "Node with id 'T' cannot be referenced"),
        ("R", [rb("R", "X"), rb("X", "Y"), rb("Y", "X")], "Node with id 'X' cannot be referenced"),
    ],
    ids=["unknown target", "empty list", "missing elsewhere", "own seed", "cycle to the target", "cycle away"],
)
def test_walk_failures_behind_each_prefix(target, audiences, text):
    assert oserror(lambda: m.get_audience_dependencies(target, audiences)) == DEPENDENCIES + text
    assert oserror(lambda: m.does_audience_depend_on_lookalike_audience(target, audiences)) == LOOKALIKE + text
    assert oserror(lambda: m.get_parameter_payloads(target, audiences)) == PAYLOADS + text


def test_all_publisher_users_as_target():
    assert m.get_audience_dependencies(APU, []) == []
    assert oserror(lambda: m.does_audience_depend_on_lookalike_audience(APU, [A])) == (
        LOOKALIKE + "Audience with id 'ALL_PUBLISHER_USERS' does not exist")
    assert oserror(lambda: m.get_parameter_payloads(APU, [A])) == (
        PAYLOADS + "Audience with id 'ALL_PUBLISHER_USERS' not found")
    assert oserror(lambda: m.get_parameter_payloads("R", [lal("L", APU), rb("R", "L")])) == (
        PAYLOADS + "Audience with id 'ALL_PUBLISHER_USERS' not found")


R_ON_L, R_ON_A_WITH_L, R_ON_B = rb("R", "L"), rb("R", "A", "L"), json.dumps(
    {"kind": "rulebased", "id": "R", "source_ref": "B"})


@pytest.mark.parametrize(
    "target, audiences, generate, lal_payload",
    [
        ("R", [A, L, R_ON_L], payload("A", A), payload("R", L, R_ON_L)),
        ("R", [A, L, R_ON_A_WITH_L], payload("A", A), payload("R", A, L, R_ON_A_WITH_L)),
        ("L", [A, L], payload("A", A), payload("L", L)),
        ("R", [B, R_ON_B], payload("R", B, R_ON_B), None),
        ("A", [A], payload("A", A), None),
        ("L", [adv(APU), lal("L", APU)], payload(APU, adv(APU)), payload("L", lal("L", APU))),
    ],
    ids=["rule-based on lookalike", "lookalike both ways", "lookalike target", "no lookalike", "advertiser",
         "seed all publisher users borne"],
)
def test_parameter_payloads(target, audiences, generate, lal_payload):
    text = m.get_parameter_payloads(target, audiences)
    assert text == json.dumps({"generate": generate, "lal": lal_payload}, separators=(",", ":"))


def test_payload_audiences_sort_by_id_bytes_and_lose_their_mutable_data():
    mutable = {"name": "N", "status": {"published": {}}, "created_at": "2024-01-01"}
    filters = {"boolean_op": "or", "filters": [{"operator": "not_empty", "attribute": "age", "extra": [1]}]}
    audiences = [adv("ab", mutable=mutable), adv("B"), adv("a", audience_size=5), adv("\u00e9"),
                 rb("R", "a", "ab", "B", "\u00e9", filters=filters, mutable=mutable, note="dropped")]
    out = json.loads(m.get_parameter_payloads("R", audiences))
    assert out["lal"] is None and out["generate"]["target_ref"] == "R"
    assert [a["id"] for a in out["generate"]["audiences"]] == ["B", "R", "a", "ab", "\u00e9"]
    assert all(a["mutable"] is None for a in out["generate"]["audiences"])
    by_id = {a["id"]: a for a in out["generate"]["audiences"]}
    assert by_id["a"]["audience_size"] == 5
    assert by_id["R"]["filters"] == {"boolean_op": "or", "filters": [
        {"operator": "not_empty", "attribute": "age", "values": None}]}
    assert "note" not in by_id["R"]


# ---- large graphs: every audience is walked once ---------------------------------------------

def diamonds(levels):
    """Each level's top is built on a lookalike and a rule-based audience, both on the level below."""
    audiences = [adv("d0")]
    for i in range(1, levels + 1):
        audiences += [lal(f"l{i}", f"d{i - 1}"), rb(f"r{i}", f"d{i - 1}"), rb(f"d{i}", f"l{i}", f"r{i}")]
    return audiences


def test_sixty_stacked_diamonds():
    audiences = diamonds(60)
    assert len(m.get_audience_dependencies("d60", audiences)) == 180
    assert m.does_audience_depend_on_lookalike_audience("d60", audiences) is True
    out = json.loads(m.get_parameter_payloads("d60", audiences))
    assert out["generate"]["target_ref"] == "d59" and len(out["generate"]["audiences"]) == 178
    assert out["lal"]["target_ref"] == "d60" and len(out["lal"]["audiences"]) == 181


def test_chain_of_a_hundred_thousand():
    n = 100_000
    chain = [adv("c0")] + [rb(f"c{i}", f"c{i - 1}") for i in range(1, n)]
    top = f"c{n - 1}"
    ids = m.get_audience_dependencies(top, chain)
    assert len(ids) == n - 1 and set(ids) == {f"c{i}" for i in range(n - 1)}
    assert m.does_audience_depend_on_lookalike_audience(top, chain) is False
    out = json.loads(m.get_parameter_payloads(top, chain))
    assert len(out["generate"]["audiences"]) == n and out["lal"] is None
    # Closed into a ring the chain has no root, and the walk comes back to its target.
    chain[0] = rb("c0", top)
    assert oserror(lambda: m.get_audience_dependencies(top, chain)) == (
        DEPENDENCIES + f"Node with id '{top}' cannot be referenced")
