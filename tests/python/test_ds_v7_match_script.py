"""The match script that matching nodes of rooms before v9 carry, where it differs from the later
one: the query's left columns must be the first input's, a variable's column ends at its second
period, and the statistics list an input's match columns once per condition. What both scripts
do alike is tested with the later one (test_ds_v9_match_script.py)."""
import json

import pytest

from test_ds_v9_match_script import SCRIPTS, Run, eq


def run(tmp_path, query, inputs):
    return Run(tmp_path, query, inputs, script=SCRIPTS["before v9"])


def test_statistics_list_the_match_columns_of_each_condition(tmp_path):
    # A column in two conditions is counted once per condition; a key group given twice, once.
    query = {"or": [eq("a.id", "b.id"), {"and": [eq("a.id", "b.id"), eq("a.x", "b.x")]}, eq("a.id", "b.id")]}
    out = run(tmp_path, query, {"a": "id,x\n1,p\n2,\n", "b": "id,x\n1,p\n3,q\n"})
    assert out.status == 0, out.stderr
    assert out.csv("a_statistics.csv") == [
        ["", "Number of rows", "2"],
        ["id", "Number of unique keys", "2"], ["id", "Number of keys without NULLs", "2"],
        ["id", "Number of unique keys", "2"], ["id", "Number of keys without NULLs", "2"],
        ["x", "Number of unique keys", "1"], ["x", "Number of keys without NULLs", "1"],
        ["id", "Number of unique keys", "2"], ["id", "Number of keys without NULLs", "2"],
        ["Compound Key 1 (id)", "Number of compound keys without NULLs", "2"],
        ["Compound Key 2 (id,x)", "Number of compound keys without NULLs", "1"],
    ]
    assert out.raw("dataset.csv") == b"1,p,1,p\n"


def test_a_variables_column_ends_at_its_second_period(tmp_path):
    out = run(tmp_path, eq("a.id", "b.k.extra"), {
        "a": ([["id", "int64"], ["v", "object"]], ["1,x", "2,y", ",z"]),
        "b": ([["k", "int64"], ["n", "int64"]], ["2,", "7,5"]),
    })
    assert out.status == 0, out.stderr
    # Integer columns keep their type; a missing integer is written as 0.
    assert out.raw("dataset.csv") == b"2,y,2,0\n"
    assert json.loads((out.output / "types").read_text()) == [["id", "int64"], ["v", "object"], ["k", "int64"],
                                                               ["n", "int64"]]
    assert [row[0] for row in out.csv("results_statistics.csv")] == ["", "Group 1 (id=k)"]


def test_left_columns_belong_to_the_first_input(tmp_path):
    # The sides are never swapped: the run fails, and not as a safe error.
    out = run(tmp_path, eq("b.k", "a.id"), {"a": "id\n1\n", "b": "k\n1\n"})
    assert out.status not in (0, 3)
    assert "KeyError" in out.stderr and "has no column k" in out.stderr
    assert out.files() == []


@pytest.mark.parametrize("query, message", [
    ({"or": [{"or": []}]}, "Unsupported operation or"),
    ({"and": [{"var": "a.id"}]}, "Unsupported operation var"),
])
def test_refusals(tmp_path, query, message):
    out = run(tmp_path, query, {"a": "id\n1\n", "b": "id\n1\n"})
    assert (out.status, out.stderr) == (3, f"safe error: {message}\n")
