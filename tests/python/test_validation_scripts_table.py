"""The table validation scripts v2 to v7 and their parallel driver, run on small CSV tables with a
stand-in validation executable. Spark and pyarrow exist only in the enclave: their paths are not run
here, but the Parquet schema is built with the worker's stand-in of pyarrow (fixtures/enclave/worker)."""
import ast
import json
import os
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "validation"))
from support import ASSETS, FIXTURES, SCRIPT_PYTHON, WORKER, copy_script  # noqa: E402

VERSIONS = ["v2", "v3", "v4", "v5", "v6", "v7"]
NUMBERED = ["v4", "v5", "v6", "v7"]  # working on a copy of the input with row numbers
# v3 is v2 and v7 is v6 but for their comments and docstrings (see the first test): the scripts are
# run in these versions.
RUN = ["v2", "v4", "v5", "v6"]


def asset(version):
    return f"table_validation/{version}/run_validation.py"


class Container:
    """The validation container of one test: the script's fixed directories, the cgroup files, the
    validation executable and the processor count ("nproc", 3 unless given: two workers) are
    stand-ins under the test's directory, so that no run depends on the machine's processors."""

    def __init__(self, root, version, chunk_size=None, memory="8589934592", processors=3,
                 merge_interval=None):
        self.root, self.version = root, version
        for name in ("input", "output", "tmp", "scratch", "cgroup", "bin", "log"):
            (root / name).mkdir()
        constants = {"TMP_DIR": str(root / "tmp"), "CGROUP_DIR": str(root / "cgroup")}
        if version in NUMBERED:
            constants["SCRATCH_DIR"] = str(root / "scratch")
        if version in ("v5", "v6", "v7"):
            # pandas' own text type: the same values as Arrow text, without pyarrow.
            constants["PANDAS_TEXT_DTYPE"] = "string"
        if chunk_size is not None:
            constants["CHUNK_SIZE_BYTES"] = chunk_size
        if merge_interval is not None:
            constants["MERGE_INTERVAL"] = merge_interval
        self.script = copy_script(asset(version), root / "script" / "run_validation.py",
                                  **constants)
        if memory is not None:
            (root / "cgroup" / "memory.max").write_text(memory + "\n")
        (root / "bin" / "python3").symlink_to(SCRIPT_PYTHON)
        self.executable(root / "bin" / "nproc", f"echo {processors}")
        self.validate = self.executable(
            root / "validate", f'exec "{SCRIPT_PYTHON}" -S -E "{FIXTURES}/fake_validate.py" "$@"')

    @staticmethod
    def executable(path, command):
        path.write_text(f"#!/bin/sh\n{command}\n")
        path.chmod(0o755)
        return path

    def run(self, data, config, output="dataset.csv", extra=()):
        if data is not None:
            (self.root / "input" / "input_data").write_bytes(data)
        (self.root / "input" / "validation_config").write_text(
            json.dumps({"version": "v0", "config": config}))
        out = self.root / "output"
        command = [SCRIPT_PYTHON, str(self.script),
                   "--input", str(self.root / "input" / "input_data"),
                   "--config", str(self.root / "input" / "validation_config"),
                   "--bin", str(self.validate), "--output", str(out / output),
                   "--report", str(out / "validation-report.json"),
                   "--types", str(out / "types"), *extra]
        env = dict(os.environ, PATH=f"{self.root / 'bin'}:{os.environ['PATH']}",
                   FAKE_VALIDATE_LOG=str(self.root / "log"),
                   PYTHONPATH=f"{FIXTURES}:{WORKER}:{os.environ.get('PYTHONPATH', '')}")
        return subprocess.run(command, capture_output=True, text=True, env=env, timeout=120)

    def report(self):
        return json.loads((self.root / "output" / "validation-report.json").read_text())

    def dataset(self, name="dataset.csv"):
        path = self.root / "output" / name
        return path.read_bytes() if path.exists() else None

    def calls(self):
        """What the validation executable was given, in the order of the chunk numbers."""
        calls = [json.loads(p.read_text()) for p in (self.root / "log").iterdir()]
        return sorted(calls, key=lambda call: int("".join(filter(str.isdigit, call["data_path"]))
                                                  or 0))


def columns(*formats, allow_null=True):
    return [{"name": f"col{i}", "formatType": f, "allowNull": allow_null}
            for i, f in enumerate(formats)]


def unique(*keys):
    return {"uniqueness": {"uniqueKeys": [{"columns": list(key)} for key in keys]}}


def numbered_size(data):
    """The size of the working copy that the numbered versions make of DATA (records here never
    span lines)."""
    lines = data.split(b"\n")
    if lines[-1] == b"":
        lines.pop()
    return len(data) + sum(len(str(i)) + 1 for i in range(len(lines)))


def own_report(tmp_path, data, config):
    """The report of one run of the stand-in executable on the whole of DATA."""
    (tmp_path / "own").mkdir()
    paths = [tmp_path / "own" / name for name in ("config", "data", "report", "types")]
    paths[0].write_text(json.dumps({"version": "v0", "config": config}))
    paths[1].write_bytes(data)
    env = {k: v for k, v in os.environ.items() if k != "FAKE_VALIDATE_LOG"}
    subprocess.run([SCRIPT_PYTHON, str(FIXTURES / "fake_validate.py"), *map(str, paths)],
                   check=True, env=env)
    return json.loads(paths[2].read_text())


def code_of(version):
    """The script's syntax tree without its docstrings: comments are not in the tree either."""
    tree = ast.parse((ASSETS / asset(version)).read_text())
    for node in ast.walk(tree):
        if isinstance(node, (ast.Module, ast.FunctionDef)) and ast.get_docstring(node) is not None:
            node.body = node.body[1:]
    return ast.dump(tree)


@pytest.mark.parametrize("older, newer", [("v2", "v3"), ("v6", "v7")])
def test_versions_that_behave_alike_share_their_code(older, newer):
    assert code_of(older) == code_of(newer)


@pytest.mark.parametrize("version", VERSIONS)
def test_driver_scripts_pass_a_syntax_check(tmp_path, version):
    tree = ast.parse((ASSETS / asset(version)).read_text())
    texts = {node.targets[0].id: ast.literal_eval(node.value) for node in tree.body
             if isinstance(node, ast.Assign) and isinstance(node.targets[0], ast.Name)
             and node.targets[0].id in ("SHELL_PRELUDE", "RUN_SH", "FILTER_SH", "MERGE_SH")}
    assert len(texts) == 4
    for name in ("RUN_SH", "FILTER_SH", "MERGE_SH"):
        script = tmp_path / name
        script.write_text(texts["SHELL_PRELUDE"] + texts[name])
        result = subprocess.run(["bash", "-n", str(script)], capture_output=True, text=True)
        assert result.returncode == 0, result.stderr


# A valid table: a quoted field with a line break, a text "NA", no line break at the end.
VALID = b'1,"first\nline",NA\n2,plain,\n3,"say ""hi""",x'
VALID_COLUMNS = columns("INTEGER", "STRING", "STRING")

# The console lines of a CSV table without unique keys, by version.
TIMING_LINES = {
    "v2": [],
    "v4": ["Initial copy took ", "Validation pipeline took "],
    "v5": ["Initial copy took ", "Validation pipeline took ", "Writing out file took "],
    "v6": ["Initial copy took ", "Validation pipeline took ", "Get optimal spark settings",
           "File size: ", "Max target partition size: ", "Target partition size: ",
           "Spark settings:", "Writing out file took "],
}


@pytest.mark.parametrize("version", RUN)
def test_small_valid_table_is_validated_in_one_run(tmp_path, version):
    box = Container(tmp_path, version)
    result = box.run(VALID, {"columns": VALID_COLUMNS})
    assert result.returncode == 0, result.stderr
    assert box.dataset() == VALID
    assert box.report() == own_report(tmp_path, VALID, {"columns": VALID_COLUMNS})
    assert box.report()["report"]["outcome"] == "PASSED"
    assert json.loads((tmp_path / "output" / "types").read_text()) == ["INTEGER", "STRING",
                                                                     "STRING"]
    [call] = box.calls()
    assert call["data"] == VALID.decode()
    assert os.listdir(tmp_path / "scratch") == []
    for prefix in TIMING_LINES[version]:
        assert any(line.startswith(prefix) for line in result.stdout.splitlines()), prefix
    if not TIMING_LINES[version]:
        assert "took" not in result.stdout


# A row with a bad integer and a duplicate key: the executable fails the table.
INVALID = b"1,a\nx,b\n1,c\n"


@pytest.mark.parametrize("version", ["v2", "v5", "v6"])
def test_failed_validation_ends_well_with_the_report(tmp_path, version):
    box = Container(tmp_path, version)
    result = box.run(INVALID, {"columns": columns("INTEGER", "STRING"), "table": unique([0])})
    assert result.returncode == 0, result.stderr
    report = box.report()["report"]
    assert report["outcome"] == "FAILED"
    assert report["columns"][0]["recordedErrors"][0]["location"]["row"] == 1
    if version in ("v2", "v3"):
        # The old scripts check uniqueness and copy the data whatever the outcome.
        assert report["uniqueness"] == {"recordedErrors": [
            {"code": "DUPLICATE_KEY", "location": {"row": 2, "columns": [0]}}],
            "numErrorsTotal": 1}
        assert box.dataset() == INVALID
    else:
        assert "uniqueness" not in report
        assert box.dataset() is None


def dup(rows, key):
    return [{"code": "DUPLICATE_KEY", "location": {"row": row, "columns": key}} for row in rows]


# (data, unique keys, duplicates in v2 and v3, duplicates from v5 on); a duplicate list holds the
# recorded errors and the total.
UNIQUENESS_CASES = {
    "one row three times": (
        b"1,a\n1,b\n1,c\n2,d\n", [[0]],
        (dup([1, 2], [0]), 2), (dup([0, 1, 2], [0]), 3)),
    "twelve duplicates record ten": (
        b"".join(b"7,%d\n" % i for i in range(12)) + b"8,x\n", [[0]],
        (dup(range(1, 11), [0]), 11), (dup(range(10), [0]), 12)),
    "two keys count a row twice": (
        b"1,a\n2,b\n1,a\n", [[0], [1, 0]],
        (dup([2], [0]) + dup([2], [1, 0]), 2), (dup([0, 2], [0]) + dup([0, 2], [1, 0]), 4)),
    "a text NA is no missing value": (
        b"5,NA\n5,\n5,n/a\n", [[0, 1]], ([], 0), ([], 0)),
    "values with line breaks": (
        b'1,"x\ny"\n1,"x\nz"\n1,"x\ny"\n', [[0, 1]],
        (dup([2], [0, 1]), 1), (dup([0, 2], [0, 1]), 2)),
    "no duplicates": (
        b"1,a\n2,a\n", [[0]], ([], 0), ([], 0)),
}


@pytest.mark.parametrize("version", ["v2", "v5", "v6"])
@pytest.mark.parametrize("case", sorted(UNIQUENESS_CASES))
def test_uniqueness_check(tmp_path, version, case):
    data, keys, old, new = UNIQUENESS_CASES[case]
    records, total = old if version in ("v2", "v3") else new
    box = Container(tmp_path, version)
    result = box.run(data, {"columns": columns("INTEGER", "STRING"), "table": unique(*keys)})
    assert result.returncode == 0, result.stderr
    report = box.report()["report"]
    assert report["uniqueness"] == {"recordedErrors": records, "numErrorsTotal": total}
    assert report["outcome"] == ("FAILED" if total else "PASSED")
    assert box.dataset() == data


@pytest.mark.parametrize("version", RUN)
def test_empty_input_gives_an_empty_dataset(tmp_path, version):
    box = Container(tmp_path, version)
    config = {"columns": columns("INTEGER"), "table": {"allowEmpty": True, **unique([0])}}
    result = box.run(b"", config)
    assert result.returncode == 0, result.stderr
    assert box.dataset() == b""
    assert box.report() == own_report(tmp_path, b"", config)


@pytest.mark.parametrize("version, error", [
    ("v2", "Validation command error"), ("v4", "Failed to add line numbers"),
    ("v5", "Input file does not exist"), ("v6", "Input file does not exist"),
])
def test_missing_input_fails(tmp_path, version, error):
    box = Container(tmp_path, version)
    result = box.run(None, {"columns": columns("INTEGER")})
    assert result.returncode != 0
    assert result.stderr.splitlines()[-1] == error
    assert box.dataset() is None
    assert box.calls() == []


# The executable fails on one run of a small table, or on one chunk of a large one with one worker
# or several. A failed chunk posts "error" to the merge and to the task queue: with one worker the
# next chunk takes that "error" and the splitting, with it the driver, ends at once, whether or not
# the merge has printed its own message by then; with free slots the driver waits for the merge.
# What the script promises is its own failure, whichever way the driver went.
@pytest.mark.parametrize("chunk_size, processors, parallelism", [(None, 3, None), (4, 1, 1), (4, 8, 7)])
@pytest.mark.parametrize("version", RUN)
def test_failing_executable_fails_the_script(tmp_path, version, chunk_size, processors, parallelism):
    box = Container(tmp_path, version, chunk_size=chunk_size, processors=processors)
    result = box.run(b"1\n2\nCRASH\n3\n", {"columns": columns("INTEGER")})
    assert result.returncode != 0
    assert result.stderr.splitlines()[-1] == "Validation command error"
    assert (f"Parallelism is {parallelism}\n" in result.stdout) == (parallelism is not None)
    assert not (tmp_path / "output" / "dataset.csv").exists()
    assert os.listdir(tmp_path / "scratch") == []


@pytest.mark.parametrize("version", RUN)
@pytest.mark.parametrize("below", [True, False])
def test_chunk_size_boundary(tmp_path, version, below):
    data = b"10\n20\n30\n"
    size = numbered_size(data) if version in NUMBERED else len(data)
    box = Container(tmp_path, version, chunk_size=size + 1 if below else size)
    result = box.run(data, {"columns": columns("INTEGER")})
    assert result.returncode == 0, result.stderr
    [call] = box.calls()
    assert call["data"] == data.decode()
    if below:
        assert "Parallelism is" not in result.stdout
        assert box.report() == own_report(tmp_path, data, {"columns": columns("INTEGER")})
    else:
        assert call["data_path"] == "input_1.csv"
        assert "Parallelism is" in result.stdout
        assert box.report()["report"]["outcome"] == "PASSED"


def chunked_table(rows):
    """ROWS records, each under 30 bytes; every fifth holds a line break inside quotes and every
    seventh a bad integer. Returns the data and the rows of the bad integers."""
    lines, bad = [], []
    for i in range(rows):
        number = b"%d" % i
        if i % 7 == 3:
            number = b"bad"
            bad.append(i)
        text = b'"two\nlines, ""%d"""' % i if i % 5 == 0 else b"text%d" % i
        lines.append(number + b"," + text + b"\n")
    return b"".join(lines), bad


@pytest.mark.parametrize("version", ["v2", "v4", "v6"])
def test_large_table_is_validated_in_chunks_and_merged(tmp_path, version):
    data, bad = chunked_table(40)
    box = Container(tmp_path, version, chunk_size=30, merge_interval=8)
    config = {"columns": columns("INTEGER", "STRING"), "table": {"allowEmpty": False}}
    result = box.run(data, config)
    assert result.returncode == 0, result.stderr
    calls = box.calls()
    # Whole records in every chunk, none lost, table rules left to the whole table.
    assert len(calls) > 16 and any(call["data"].count(",") > 2 for call in calls)
    assert "".join(call["data"] for call in calls) == data.decode()
    assert all("table" not in call["config"] for call in calls)
    assert "Merge high=8\nMerge high=16\n" in result.stdout
    report = box.report()["report"]
    assert report["outcome"] == "FAILED"
    assert [e["location"]["row"] for e in report["columns"][0]["recordedErrors"]] == bad
    assert report["columns"][0]["numErrorsTotal"] == len(bad)
    assert report["numInvalidRowsTotal"] == len(bad)
    assert box.dataset() == (None if version in ("v5", "v6", "v7") else data)
    leftovers = [name for name in os.listdir(tmp_path / "tmp")
                 if name.split("_")[0] in ("input", "output", "types", "row")]
    assert leftovers == []


@pytest.mark.parametrize("version", RUN)
@pytest.mark.parametrize("bounds, table_errors", [
    ({"atLeast": 12, "atMost": 12}, []),
    ({"atMost": 11}, [{"code": "TOO_MANY_ROWS", "numRows": 12, "atMost": 11}]),
    ({"atLeast": 13}, [{"code": "TOO_FEW_ROWS", "numRows": 12, "atLeast": 13}]),
])
def test_row_count_rule_holds_for_the_whole_chunked_table(tmp_path, version, bounds,
                                                          table_errors):
    data = b"".join(b"%d\n" % i for i in range(12))
    box = Container(tmp_path, version, chunk_size=12)
    result = box.run(data, {"columns": columns("INTEGER"),
                            "table": {"allowEmpty": False, "numRows": bounds}})
    assert result.returncode == 0, result.stderr
    assert len(box.calls()) > 1
    report = box.report()["report"]
    assert report["table"] == {"recordedErrors": table_errors, "numErrorsTotal": len(table_errors)}
    assert report["outcome"] == ("FAILED" if table_errors else "PASSED")


@pytest.mark.parametrize("version", ["v2", "v6"])
@pytest.mark.parametrize("memory, processors, parallelism", [
    ("8589934592", 1, 1),          # a single processor still gets a worker
    ("8589934592", 64, 12),        # at most twelve
    ("402653184", 64, 2),          # (384 MiB - 64 MiB) / (128 MiB + chunk)
    ("100000000", 64, 1),          # a limit too small for one worker still gets one
    ("max", 3, 2),                 # no limit: the processors decide
])
def test_parallelism(tmp_path, version, memory, processors, parallelism):
    box = Container(tmp_path, version, chunk_size=8, memory=memory, processors=processors)
    data = b"".join(b"%d\n" % i for i in range(6))
    result = box.run(data, {"columns": columns("INTEGER")})
    assert result.returncode == 0, result.stderr
    assert f"Parallelism is {parallelism}\n" in result.stdout
    assert box.report()["report"]["outcome"] == "PASSED"


@pytest.mark.parametrize("version", ["v2", "v6"])
def test_large_table_without_memory_information_fails(tmp_path, version):
    box = Container(tmp_path, version, chunk_size=2, memory=None)
    result = box.run(b"1\n2\n3\n", {"columns": columns("INTEGER")})
    assert result.returncode != 0
    assert "Cannot determine available memory" in result.stderr
    assert result.stderr.splitlines()[-1] == "Validation command error"


@pytest.mark.parametrize("version", ["v6"])
@pytest.mark.parametrize("memory, driver_memory, message", [
    ("9663676416", "8589934592", False),   # the limit less 1 GiB
    ("4000001234", "2926256128", False),   # ... cut down to a multiple of 4096
    (None, "3221225472", True),            # no cgroup file: 4 GiB assumed
    ("max", None, False),                  # what psutil reports as available
])
def test_spark_settings(tmp_path, version, memory, driver_memory, message):
    box = Container(tmp_path, version, memory=memory)
    data = b"1\n2\n"
    result = box.run(data, {"columns": columns("INTEGER")})
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    settings = dict(line.split("=") for line in lines[lines.index("Spark settings:") + 1:][:4])
    assert settings["spark.sql.shuffle.partitions"] == settings["spark.default.parallelism"] == "1"
    assert settings["spark.driver.cores"] == str(os.cpu_count())
    if driver_memory:
        assert settings["spark.driver.memory"] == driver_memory
    else:
        assert int(settings["spark.driver.memory"]) > 0
    assert f"File size: {numbered_size(data)}" in lines
    # A small table: the target is halved as far as 32 MiB allows.
    [target] = [int(line.split(": ")[1]) for line in lines if line.startswith("Target partition")]
    assert 32 * 1024 * 1024 <= target < 64 * 1024 * 1024
    assert ("Unable to determine available memory from cgroup, assuming 4G" in lines) == message


def chunk_report(outcome, columns=(), schema=(), invalid=0):
    """A chunk report; COLUMNS holds (column, error rows, total) entries."""
    return {"version": "v0", "report": {
        "columns": [{"column": c, "recordedErrors": [{"code": "X", "location": {"row": r}}
                                                    for r in rows], "numErrorsTotal": total}
                    for c, rows, total in columns],
        "schema": {"recordedErrors": [{"code": "S", "row": r} for r in schema],
                   "numErrorsTotal": len(schema)},
        "table": {"recordedErrors": [], "numErrorsTotal": 0},
        "outcome": outcome, "numInvalidRowsTotal": invalid}}


@pytest.mark.parametrize("version", RUN)
def test_merge_takes_chunks_in_order_and_caps_recorded_errors(tmp_path, version):
    box = Container(tmp_path, version)
    tmp = tmp_path / "tmp"

    def arrive(n, report, rows):
        (tmp / f"output_{n}.json").write_text(json.dumps(report))
        (tmp / f"row_count_{n}").write_text(str(rows))
        (tmp / f"types_{n}").write_text(f"types of chunk {n}")

    def merge(high):
        subprocess.run([SCRIPT_PYTHON, "-c", "from run_validation import merge_result; "
                        "merge_result()", str(high)], cwd=box.script.parent, check=True)
        return json.loads((tmp / "merge_current").read_text())["report"]

    # Results arrive as 3, 1, 2; the merge never passes a chunk that is not done.
    arrive(3, chunk_report("PASSED", [(1, [7], 1)], schema=[1], invalid=2), 10)
    assert merge(1)["columns"] == []
    arrive(1, chunk_report("FAILED", [(0, range(300), 300)], invalid=300), 300)
    assert len(merge(2)["columns"][0]["recordedErrors"]) == 300
    assert (tmp / "output_3.json").exists()
    arrive(2, chunk_report("PASSED", [(0, range(300), 300), (1, [0, 1], 2)], invalid=300), 300)
    report = merge(3)
    assert [e["location"]["row"] for e in report["columns"][0]["recordedErrors"]] == \
        list(range(300)) + list(range(300, 499))
    assert report["columns"] == [
        {"column": 0, "recordedErrors": report["columns"][0]["recordedErrors"],
         "numErrorsTotal": 600},
        {"column": 1, "recordedErrors": [], "numErrorsTotal": 3}]
    assert report["schema"] == {"recordedErrors": [{"code": "S", "row": 601}], "numErrorsTotal": 1}
    assert report["outcome"] == "FAILED"
    assert report["numInvalidRowsTotal"] == 602
    assert (tmp / "merge_types").read_text() == "types of chunk 3"
    assert (tmp / "merge_row_offset").read_text() == "610"
    assert sorted(os.listdir(tmp)) == ["merge_current", "merge_low_watermark", "merge_row_offset",
                                       "merge_types"]


def spark_request(result):
    """How the script asked the stand-in Spark helper for a session."""
    [line] = [line for line in result.stdout.splitlines() if "spark_session {" in line]
    return json.loads(line.split("spark_session ", 1)[1])


@pytest.mark.parametrize("version, extra", [
    ("v4", []),
    ("v5", ["--force-spark"]), ("v6", ["--force-spark"]),
    ("v5", ["--spark-threshold-bytes", "3"]), ("v6", ["--spark-threshold-bytes", "3"]),
])
def test_uniqueness_of_large_or_forced_tables_goes_to_spark(tmp_path, version, extra):
    box = Container(tmp_path, version)
    result = box.run(b"1\n2\n", {"columns": columns("INTEGER"), "table": unique([0])},
                     extra=extra)
    assert result.returncode == 0, result.stderr
    assert box.report()["report"]["uniqueness"]["numErrorsTotal"] == 0
    request = spark_request(result)
    assert request["args"] == [str(tmp_path / "scratch"), "Validation"]
    if version in ("v4", "v5"):
        assert request["kwargs"] == {"input_files": [str(tmp_path / "scratch" / "dataset.csv")]}
    else:
        assert [name for name, _ in request["kwargs"]["config"]] == [
            "spark.sql.shuffle.partitions", "spark.default.parallelism", "spark.driver.cores",
            "spark.driver.memory"]
    assert os.listdir(tmp_path / "scratch") == []


@pytest.mark.parametrize("version", ["v5", "v6"])
def test_small_tables_stay_out_of_spark(tmp_path, version):
    box = Container(tmp_path, version)
    result = box.run(b"1\n2\n", {"columns": columns("INTEGER"), "table": unique([0])},
                     extra=["--spark-threshold-bytes", "4"])
    assert result.returncode == 0, result.stderr
    assert box.report()["report"]["uniqueness"]["numErrorsTotal"] == 0


@pytest.mark.parametrize("version", ["v4", "v5", "v6"])
def test_table_schema_of_the_parquet_output(tmp_path, version):
    box = Container(tmp_path, version)
    config = {"columns": [
        {"name": "id", "formatType": "INTEGER", "allowNull": False},
        {"name": "", "formatType": "FLOAT", "allowNull": True},
        {"formatType": "DATE_ISO8601", "allowNull": False},
        {"name": "h", "formatType": "HASH_SHA256_HEX"},
    ]}
    code = ("import json, sys; from run_validation import table_columns; "
            "print(json.dumps(table_columns(json.loads(sys.argv[1]))))")
    result = subprocess.run([SCRIPT_PYTHON, "-c", code, json.dumps(config)], check=True,
                            cwd=box.script.parent, capture_output=True, text=True)
    assert json.loads(result.stdout) == [["id", "INTEGER", False], ["c1", "FLOAT", True],
                                         ["c2", "DATE_ISO8601", False],
                                         ["h", "HASH_SHA256_HEX", True]]


@pytest.mark.parametrize("version", ["v5", "v6"])
def test_arrow_types_of_the_parquet_output(tmp_path, version):
    # pyarrow is the enclave's: its stand-in shows the types as pyarrow does.
    box = Container(tmp_path, version)
    code = ("from run_validation import arrow_schema; print(arrow_schema(["
            "('a', 'INTEGER', False), ('b', 'FLOAT', True), ('c', 'DATE_ISO8601', True)]))")
    env = dict(os.environ, PYTHONPATH=f"{WORKER}:{os.environ.get('PYTHONPATH', '')}")
    result = subprocess.run([SCRIPT_PYTHON, "-c", code], check=True, cwd=box.script.parent,
                            capture_output=True, text=True, env=env)
    assert result.stdout.splitlines() == ["a: int32 not null", "b: float", "c: string"]
