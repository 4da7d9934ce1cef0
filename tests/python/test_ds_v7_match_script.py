"""The match script that matching nodes of rooms before v9 carry, run on small tables with a
stand-in for the worker image's utility package. Where it differs from the later script: the
query's left columns must be the first input's, and a variable's column ends at its second period."""
import json
import os
import subprocess

import pytest

from test_ds_v9_match_script import FIXTURES, PYTHON, SOURCE_DIR, Run, eq, noisy

SCRIPT = SOURCE_DIR / "assets" / "data_science" / "v7" / "match.py"
pytestmark = pytest.mark.skipif(PYTHON is None, reason="pandas is not installed")


def run(tmp_path, query, inputs):
    return Run(tmp_path, query, inputs, script=SCRIPT)


def types(run_):
    return json.loads((run_.output / "types").read_text())


def test_equality_joins_one_column_of_each_input(tmp_path):
    out = run(tmp_path, eq("A.id", "B.key"), {
        "A": "id,x\n1,a\n2,b\n,c\n",
        "B.csv": "key,y\n2,q\n3,r\n",
    })
    assert out.status == 0, out.stderr
    assert out.files() == ["a_statistics.csv", "b.csv_statistics.csv", "dataset.csv", "results_statistics.csv", "types"]
    assert out.raw("dataset.csv") == b"2,b,2,q\n"
    assert [c for c, _ in types(out)] == ["id", "x", "key", "y"]
    assert out.raw("a_statistics.csv").startswith(b",Number of rows,3\r\n")
    assert out.csv("b.csv_statistics.csv") == [
        ["", "Number of rows", "2"],
        ["key", "Number of unique keys", "2"],
        ["key", "Number of keys without NULLs", "2"],
        ["Compound Key 1 (key)", "Number of compound keys without NULLs", "2"],
    ]
    results = out.csv("results_statistics.csv")
    assert [row[:2] for row in results] == [
        ["", "Approx. number of rows"],
        ["Group 1 (id=key)", "Approx. number of result rows matched by this condition"],
    ]
    assert all(noisy(row[2], 1) for row in results)


def test_or_matches_in_a_waterfall(tmp_path):
    query = {"or": [eq("a.email", "b.email"), {"and": [eq("a.name", "b.name"), eq("a.zip", "b.zip")]}]}
    out = run(tmp_path, query, {
        "a": "email,name,zip\ne4,n4,z4\ne1,n1,z1\n,n2,z2\n,n3,\n",
        "b": "email,name,zip\ne1,x,x\ne9,n2,z2\n,n3,\nf4,n4,z4\n",
    })
    assert out.status == 0, out.stderr
    # Each condition's matches in the first input's order; a row matched by email is not offered
    # to the second condition, and a missing key value (NULL on both sides) matches nothing.
    assert out.raw("dataset.csv").decode().splitlines() == [
        "e1,n1,z1,e1,x,x",
        "e4,n4,z4,f4,n4,z4",
        ",n2,z2,e9,n2,z2",
    ]
    assert [c for c, _ in types(out)] == ["email_a", "name_a", "zip_a", "email_b", "name_b", "zip_b"]
    assert [row[0] for row in out.csv("results_statistics.csv")] == [
        "", "Group 1 (email=email)", "Group 2 (name=name AND zip=zip)"]


def test_match_columns_and_key_groups_in_the_statistics(tmp_path):
    # A column in two conditions is counted once per condition; a key group twice, once.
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


def test_table_directories_keep_integer_columns(tmp_path):
    # The column of "b.k.extra" is k: the text between the first and the second period.
    out = run(tmp_path, eq("a.id", "b.k.extra"), {
        "a": ([["id", "int64"], ["v", "object"]], ["1,x", "2,y", ",z"]),
        "b": ([["k", "int64"], ["n", "int64"]], ["2,", "7,5"]),
    })
    assert out.status == 0, out.stderr
    assert out.raw("dataset.csv") == b"2,y,2,0\n"
    assert types(out) == [["id", "int64"], ["v", "object"], ["k", "int64"], ["n", "int64"]]
    assert [row[0] for row in out.csv("results_statistics.csv")] == ["", "Group 1 (id=k)"]


def test_left_columns_belong_to_the_first_input(tmp_path):
    # Unlike the later script, the sides are not swapped: the run fails, not as a safe error.
    out = run(tmp_path, eq("b.k", "a.id"), {"a": "id\n1\n", "b": "k\n1\n"})
    assert out.status not in (0, 3)
    assert "KeyError" in out.stderr and "has no column k" in out.stderr
    assert not (out.output / "a_statistics.csv").exists()


def test_dry_run_writes_only_the_schema(tmp_path):
    # Both inputs empty: the query is not even read.
    out = run(tmp_path, {"xor": []}, {"a": ([["id", "int64"], ["v", "object"]], []), "b": ""})
    assert out.status == 0, out.stderr
    assert out.files() == ["dataset.csv", "types"]
    assert out.raw("dataset.csv") == b""
    assert types(out) == [["id", "int64"], ["v", "object"]]

    shared = run(tmp_path / "shared", eq("a.id", "b.id"), {"A": ([["id", "int64"]], []), "b": ([["id", "object"]], [])})
    assert shared.status == 0, shared.stderr
    assert types(shared) == [["id_a", "int64"], ["id_b", "object"]]


@pytest.mark.parametrize("query, inputs, message", [
    ({"xor": []}, {"a": "id\n1\n", "b": "id\n1\n"}, "Unsupported operation xor"),
    ({"or": [{"or": []}]}, {"a": "id\n1\n", "b": "id\n1\n"}, "Unsupported operation or"),
    ({"and": [{"var": "a.id"}]}, {"a": "id\n1\n", "b": "id\n1\n"}, "Unsupported operation var"),
    (eq("a.id", "b.id"), {"a": "id\n\n", "b": "id\n1\n"}, "Table a, Group (id) has no unique values"),
    (eq("A.id", "B.id"), {"A": "id\n1\n", "B": "id\n1\n1\n"}, "Table B, Group (id) included non-unique values."),
    ({"and": [eq("a.x", "b.x"), eq("a.y", "b.y")]}, {"a": "x,y\n1,2\n1,3\n", "b": "x,y\n1,2\n1,2\n"},
     "Table b, Group (x,y) included non-unique values."),
])
def test_refusals(tmp_path, query, inputs, message):
    out = run(tmp_path, query, inputs)
    assert (out.status, out.stderr) == (3, f"safe error: {message}\n")


def test_unreadable_configuration(tmp_path):
    out = run(tmp_path, eq("a.id", "b.id"), {"a": "id\n1\n", "b": "id\n1\n"})
    (out.input / "matching_node_config.json").write_text("{not json")
    result = subprocess.run([PYTHON, str(tmp_path / "match.py")], capture_output=True, text=True,
                            env=dict(os.environ, PYTHONPATH=str(FIXTURES)))
    assert (result.returncode, result.stderr) == (3, "safe error: Failed to parse JSON config for Match node\n")
