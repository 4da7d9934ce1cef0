"""The match script that matching nodes of data science rooms carry, run on small tables with a
stand-in for the worker image's utility package. Where the script of the rooms before v9 behaves
alike, the tests run it too (its own behaviour: test_ds_v7_match_script.py)."""
import csv
import json
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE_DIR = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
SCRIPT = SOURCE_DIR / "assets" / "data_science" / "v9" / "match.py"
SCRIPTS = {"v9": SCRIPT, "before v9": SOURCE_DIR / "assets" / "data_science" / "v7" / "match.py"}
FIXTURES = Path(__file__).resolve().parent / "fixtures" / "enclave" / "worker"  # the worker's zantrel_util


# The worker's Python, with pandas: this file runs under the system python3, for which Debian builds it.
PYTHON = sys.executable


@pytest.fixture(params=list(SCRIPTS))
def script(request):
    return SCRIPTS[request.param]


class Run:
    """One run of a match script (SCRIPT unless another is given): its input directory (the mounted
    dependencies and the configuration), its output directory, exit status and standard error."""

    def __init__(self, tmp_path, query, inputs, script=SCRIPT):
        self.input, self.output = tmp_path / "input", tmp_path / "output"
        self.input.mkdir(parents=True)
        self.output.mkdir()
        config = {"query": query, "round": 100, "epsilon": 1, "sensitivity": 10, "dependency_paths": list(inputs)}
        (self.input / "matching_node_config.json").write_text(json.dumps(config))
        for name, content in inputs.items():
            if isinstance(content, str):
                (self.input / name).write_text(content)
            else:  # a table directory: (types, rows)
                types, rows = content
                (self.input / name).mkdir()
                (self.input / name / "types").write_text(json.dumps(types))
                (self.input / name / "dataset.csv").write_text("".join(row + "\n" for row in rows))
        text = script.read_text()
        for constant, value in (("INPUT_DIR", self.input), ("OUTPUT_DIR", self.output)):
            text, count = re.subn(rf"^{constant} = .*$", f"{constant} = {str(value)!r}", text, flags=re.M)
            assert count == 1
        script = tmp_path / "match.py"
        script.write_text(text)
        env = dict(os.environ, PYTHONPATH=str(FIXTURES))
        result = subprocess.run([PYTHON, str(script)], capture_output=True, text=True, env=env)
        self.status, self.stderr = result.returncode, result.stderr

    def csv(self, name):
        with open(self.output / name, newline="") as f:
            return list(csv.reader(f))

    def raw(self, name):
        return (self.output / name).read_bytes()

    def files(self):
        return sorted(os.listdir(self.output))


def eq(left, right):
    return {"==": [{"var": left}, {"var": right}]}


def noisy(value, exact):
    """A noisy count is a multiple of the rounding, near the exact count."""
    return int(value) % 100 == 0 and abs(int(value) - exact) <= 300


def test_equality_joins_one_column_of_each_input(tmp_path, script):
    run = Run(tmp_path, eq("A.id", "B.key"), {
        "A": "id,x\n1,a\n2,b\n,c\n",
        "B.csv": "key,y\n2,q\n3,r\n",
    }, script=script)
    assert run.status == 0, run.stderr
    assert run.files() == ["a_statistics.csv", "b.csv_statistics.csv", "dataset.csv", "results_statistics.csv", "types"]
    assert run.raw("dataset.csv") == b"2,b,2,q\n"
    assert json.loads((run.output / "types").read_text()) == [["id", "object"], ["x", "object"], ["key", "object"],
                                                               ["y", "object"]]
    assert run.raw("a_statistics.csv").startswith(b",Number of rows,3\r\n")
    assert run.csv("a_statistics.csv") == [
        ["", "Number of rows", "3"],
        ["id", "Number of unique keys", "2"],
        ["id", "Number of keys without NULLs", "2"],
        ["Compound Key 1 (id)", "Number of compound keys without NULLs", "2"],
    ]
    results = run.csv("results_statistics.csv")
    assert [row[:2] for row in results] == [
        ["", "Approx. number of rows"],
        ["Group 1 (id=key)", "Approx. number of result rows matched by this condition"],
    ]
    assert all(noisy(row[2], 1) for row in results)


def test_or_matches_in_a_waterfall(tmp_path, script):
    query = {"or": [eq("a.email", "b.email"), {"and": [eq("a.name", "b.name"), eq("a.zip", "b.zip")]}]}
    run = Run(tmp_path, query, {
        "a": "email,name,zip\ne1,n1,z1\n,n2,z2\n,n3,\ne4,n4,z4\n",
        "b": "email,name,zip\ne1,x,x\ne9,n2,z2\n,n3,\nf4,n4,z4\n",
    }, script=script)
    assert run.status == 0, run.stderr
    # Rows matched by email are not offered to the second condition; a row with a missing key
    # value is never matched.
    assert run.raw("dataset.csv").decode().splitlines() == [
        "e1,n1,z1,e1,x,x",
        ",n2,z2,e9,n2,z2",
        "e4,n4,z4,f4,n4,z4",
    ]
    assert [c for c, _ in json.loads((run.output / "types").read_text())] == [
        "email_a", "name_a", "zip_a", "email_b", "name_b", "zip_b"]
    assert [row[0] for row in run.csv("results_statistics.csv")] == [
        "", "Group 1 (email=email)", "Group 2 (name=name AND zip=zip)"]
    assert run.csv("b_statistics.csv")[-2:] == [
        ["Compound Key 1 (email)", "Number of compound keys without NULLs", "3"],
        ["Compound Key 2 (name,zip)", "Number of compound keys without NULLs", "3"],
    ]


def test_table_directories_and_swapped_sides(tmp_path):
    # The query names the second input's column on the left: the sides swap.
    run = Run(tmp_path, eq("b.k", "a.id"), {
        "a": ([["id", "int64"], ["v", "object"]], ["1,x", "2,y", ",z"]),
        "b": ([["k", "int64"], ["n", "int64"]], ["2,", "7,5"]),
    })
    assert run.status == 0, run.stderr
    # Integer columns keep their type; a missing integer is written as 0.
    assert run.raw("dataset.csv") == b"2,y,2,0\n"
    assert json.loads((run.output / "types").read_text()) == [["id", "int64"], ["v", "object"], ["k", "int64"],
                                                               ["n", "int64"]]
    assert [row[0] for row in run.csv("results_statistics.csv")] == ["", "Group 1 (k=id)"]


def test_dry_run_writes_only_the_schema(tmp_path, script):
    run = Run(tmp_path, {"xor": []}, {
        "a": ([["id", "int64"], ["v", "object"]], []),
        "b": "",
    }, script=script)
    assert run.status == 0, run.stderr
    assert run.files() == ["dataset.csv", "types"]
    assert run.raw("dataset.csv") == b""
    assert json.loads((run.output / "types").read_text()) == [["id", "int64"], ["v", "object"]]

    shared = Run(tmp_path / "shared", eq("a.id", "b.id"), {
        "a": ([["id", "int64"]], []),
        "b": ([["id", "object"]], []),
    }, script=script)
    assert shared.status == 0, shared.stderr
    assert [c for c, _ in json.loads((shared.output / "types").read_text())] == ["id_a", "id_b"]


@pytest.mark.parametrize("query, inputs, message", [
    ({"xor": []}, {"a": "id\n1\n", "b": "id\n1\n"}, "Unsupported operation xor"),
    ({"or": [{"var": "a.id"}]}, {"a": "id\n1\n", "b": "id\n1\n"}, "Unsupported operation var"),
    (eq("a.id", "b.id"), {"a": "id\n\n", "b": "id\n1\n"}, "Table a, Group (id) has no unique values"),
    (eq("A.id", "B.id"), {"A": "id\n1\n", "B": "id\n1\n1\n"}, "Table B, Group (id) included non-unique values."),
    ({"and": [eq("a.x", "b.x"), eq("a.y", "b.y")]}, {"a": "x,y\n1,2\n1,3\n", "b": "x,y\n1,2\n1,2\n"},
     "Table b, Group (x,y) included non-unique values."),
])
def test_refusals(tmp_path, script, query, inputs, message):
    run = Run(tmp_path, query, inputs, script=script)
    assert (run.status, run.stderr) == (3, f"safe error: {message}\n")


def test_unreadable_configuration(tmp_path, script):
    run = Run(tmp_path, eq("a.id", "b.id"), {"a": "id\n1\n", "b": "id\n1\n"}, script=script)
    (run.input / "matching_node_config.json").write_text("{not json")
    script = tmp_path / "match.py"
    result = subprocess.run([PYTHON, str(script)], capture_output=True, text=True,
                            env=dict(os.environ, PYTHONPATH=str(FIXTURES)))
    assert (result.returncode, result.stderr) == (3, "safe error: Failed to parse JSON config for Match node\n")
