"""The data lab statistics of the zt_media_dav builds (the module `data_lab` with the package's
timers, error, logger, Spark session and Spark settings) and the statistics scripts of data lab
rooms, run on generated datasets. Spark, Parquet and the enclave's utility package are the worker's
stand-ins (fixtures/enclave/worker): a session with the DataFrame operations the module uses, on
pandas, and Parquet datasets kept as JSON files."""
import importlib.util
import io
import json
import logging
import os
import subprocess
import sys
import tarfile
from pathlib import Path

import pytest

SOURCE_DIR = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
PACKAGE = SOURCE_DIR / "packages" / "zt_media_dav"
SCRIPTS = SOURCE_DIR / "assets" / "data_lab"
FIXTURES = Path(__file__).resolve().parent / "fixtures" / "data_lab_statistics"



def _fixture_module(name, file):
    spec = importlib.util.spec_from_file_location(name, FIXTURES / file)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


standins = _fixture_module("data_lab_standins", "standins.py")
parquet = _fixture_module("data_lab_parquet", "../enclave/worker/pyarrow/parquet.py")


def _statistics_module(build):
    """The parts of the module data_lab of BUILD, as its manifest lists them."""
    manifest = json.loads((SOURCE_DIR / "packages" / "builds" / f"data_lab_{build}.json").read_text())
    member = next(m for m in manifest["members"] if m["name"] == "zt_media_dav/data_lab/__init__.py")
    return tuple(part.removeprefix("zt_media_dav/") for part in member.get("sources", [member.get("source")]))


# The members that the statistics use, per build (the builds' other modules are the media
# analyses). v13 carries the v11 module; the package's own __init__ imports every module of its
# build, and this one only those below. A member assembled from parts names them in order.
_COMMON = {"error.py": "error.py", "timing.py": "timing/data_lab_v7.py"}
_LATER = dict(_COMMON, **{"logger.py": "logger/data_lab_v11.py", "spark.py": "spark.py"})
BUILDS = {
    "v7": dict(_COMMON, **{"data_lab/__init__.py": _statistics_module("v7"), "utils.py": "utils/data_lab_v7.py",
                           "__init__.py": "from . import data_lab, timing, utils\n"}),
    "v11": dict(_LATER, **{"data_lab/__init__.py": _statistics_module("v11"),
                           "__init__.py": "from . import data_lab, timing\nfrom .spark import spark_session\n"}),
}
BUILDS["v13"] = BUILDS["v11"]
BUILDS["v15"] = dict(BUILDS["v11"], **{"data_lab/__init__.py": _statistics_module("v15")})
SCRIPT_OF_BUILD = {"v7": "v7", "v11": "v11", "v13": "v13", "v15": "v13"}

MATCHING = ["user_id", "matching_id"]
SEGMENTS = ["user_id", "segment"]
DEMOGRAPHICS = ["user_id", "age", "gender"]
# dataset -> its member of the configuration
MEMBERS = {"matching": "dataset_users", "segments": "dataset_segments", "demographics": "dataset_demographics",
           "embeddings": "dataset_embeddings"}


def embeddings_columns(n):
    return ["user_id", "scope"] + [f"e{i}" for i in range(n)]


def embeddings_rows(users, n):
    return [[user, "scope", *[float(i + j) for j in range(n)]] for i, user in enumerate(users)]


def lay_out(build, root):
    """The package of BUILD under ROOT/zt_media_dav."""
    for member, source in BUILDS[build].items():
        target = root / "zt_media_dav" / member
        target.parent.mkdir(parents=True, exist_ok=True)
        parts = (source,) if isinstance(source, str) else source
        target.write_bytes(source.encode() if member == "__init__.py"
                           else b"".join((PACKAGE / part).read_bytes() for part in parts))


class Lab:
    """The package of one build, imported with the stand-ins, and datasets written for it."""

    def __init__(self, build, root, zt):
        self.build, self.root, self.zt = build, root, zt
        from pyspark.sql import SparkSession
        self.session_class = SparkSession

    def write(self, name, columns, rows, parts=None):
        path = self.root / "input" / name / "dataset.parquet"
        path.parent.mkdir(parents=True, exist_ok=True)
        parquet.write(str(path), columns, rows, parts)
        return {"path": str(path)}

    def config(self, **datasets):
        """The configuration of the datasets given as name=(columns, rows)."""
        return self.zt.data_lab.Config(**{MEMBERS[name]: self.write(name, *dataset)
                                          for name, dataset in datasets.items()})

    def run(self, config, session=None, **kwargs):
        """The result mapping as the statistics script writes it, read back."""
        output = self.root / "output"
        output.mkdir(exist_ok=True)
        result = self.zt.data_lab.compute_statistics(str(output), session or self.session_class(), config, **kwargs)
        return json.loads(json.dumps(result))


@pytest.fixture
def package(tmp_path):
    """package(build): the Lab of BUILD; the process gets back its modules afterwards."""
    with standins.installed():
        def load(build):
            lay_out(build, tmp_path / "package")
            sys.path.insert(0, str(tmp_path / "package"))
            try:
                return Lab(build, tmp_path, importlib.import_module("zt_media_dav"))
            finally:
                sys.path.remove(str(tmp_path / "package"))
        yield load


@pytest.fixture(params=["v7", "v11", "v15"])
def lab(request, package):
    return package(request.param)


def later(lab):
    return lab.build != "v7"


# ---------------------------------------------------------------------------------------------
# Counts and distributions

# All four datasets: the embeddings hold the considered users u0 to u7. x1 to x3 have no
# embeddings, u0 has two matching ids, u1's age is empty and its gender null.
RICH = {
    "matching": (MATCHING, [["u0", "m0a"], ["u0", "m0b"]] + [[f"u{i}", f"m{i}"] for i in range(1, 6)] + [["x1", "mx"]]),
    "segments": (SEGMENTS, [["u0", "s0"], ["u0", "s1"], ["u0", "s2"], ["u0", "s3"], ["u1", "s4"], ["u2", "s5"],
                            ["u3", "s6"], ["u3", "s7"], ["x2", "s8"], ["x2", "s9"]]),
    "embeddings": (embeddings_columns(10), embeddings_rows([f"u{i}" for i in range(8)], 10)),
    "demographics": (DEMOGRAPHICS, [["u0", "25-34", "F"], ["u1", "", None], ["u6", "18-24", "M"], ["x3", None, "F"]]),
}
RICH_DISTRIBUTIONS = {
    "segments_per_user_distributions": {"4": [0.125, 0.1667], "1": [0.25, 0.3333], "2": [0.125, 0.1667],
                                        "0": [0.5, 0.3333], "3": [0.0, 0.0]},
    "share_of_users_per_segment_distribution": {f"s{i}": 0.125 for i in range(8)},
    "demographics_distributions": {"25-34||F": [0.125, 0.1667], "18-24||M": [0.125, 0.0], "n/a||n/a": [0.75, 0.8333]},
}
# The segments are the source; per user 1 or 4 segments; a and b are matchable, z has no segments.
BY_SEGMENTS = {
    "matching": (MATCHING, [["b", "mb"], ["a", "ma"], ["z", "mz"]]),
    "segments": (SEGMENTS, [["b", "s0"]] + [["a", f"s{i}"] for i in range(1, 5)] + [["c", "s5"]]
                 + [["d", f"s{i}"] for i in range(6, 10)]),
    "demographics": (DEMOGRAPHICS, [["a", "25-34", "F"], ["z", "18-24", "M"]]),
}
# Only matching and demographics: u1 has two matching ids, u2's age is empty and its gender null,
# u4 is not matchable.
WORKED = {
    "matching": (MATCHING, [["u1", "m1a"], ["u1", "m1b"], ["u2", "m2"], ["u3", "m3"]]),
    "demographics": (DEMOGRAPHICS, [["u1", "25-34", "F"], ["u2", "", None], ["u4", "18-24", "M"]]),
}
ONLY_MATCHING = {"matching": (MATCHING, [["u0", "a"], ["u0", "b"], ["u1", "c"]])}

NO_DISTRIBUTIONS = {"segments_per_user_distributions": None, "share_of_users_per_segment_distribution": None,
                    "demographics_distributions": None}

# name -> datasets, counts of v11 on (unfiltered, filtered), counts of v7, distributions
CASES = {
    "embeddings_source": (
        RICH,
        ({"matching": 7, "segments": 5, "embeddings": 8, "demographics": 4, "all": 11},
         {"matching": 6, "segments": 4, "demographics": 3, "embeddings": 8, "all": 8}),
        ({"embeddings": 8, "demographics": 4, "matching": 7, "segments": 5, "all": 11},
         {"embeddings": 8, "demographics": 3, "matching": 6, "segments": 4, "all": 8}),
        RICH_DISTRIBUTIONS),
    "segments_source": (
        BY_SEGMENTS,
        ({"matching": 3, "segments": 4, "demographics": 2, "all": 5},
         {"matching": 2, "segments": 4, "demographics": 1, "all": 4}),
        ({"demographics": 2, "matching": 3, "segments": 4, "all": 5},
         {"demographics": 1, "matching": 2, "segments": 4, "all": 4}),
        {"segments_per_user_distributions": {"1": [0.5, 0.5], "4": [0.5, 0.5], "0": [0.0, 0.0], "2": [0.0, 0.0],
                                             "3": [0.0, 0.0]},
         "share_of_users_per_segment_distribution": {f"s{i}": 0.25 for i in range(10)},
         "demographics_distributions": {"25-34||F": [0.25, 0.5], "n/a||n/a": [0.75, 0.5]}}),
    "matching_source": (
        WORKED,
        ({"matching": 3, "demographics": 3, "all": 4}, {"matching": 3, "demographics": 2, "all": 3}),
        ({"demographics": 3, "matching": 3, "all": 4}, {"demographics": 2, "matching": 3, "all": 3}),
        {"segments_per_user_distributions": None, "share_of_users_per_segment_distribution": None,
         "demographics_distributions": {"25-34||F": [0.3333, 0.3333], "n/a||n/a": [0.6667, 0.6667]}}),
    "only_matching": (
        ONLY_MATCHING, ({"matching": 2, "all": 2}, {"matching": 2, "all": 2}),
        ({"matching": 2, "all": 2}, {"matching": 2, "all": 2}), NO_DISTRIBUTIONS),
}


def expected_result(build, case):
    _, counts, counts_v7, distributions = CASES[case]
    original, filtered = counts_v7 if build == "v7" else counts
    return dict({"errors": [], "original_number_of_unique_users": original,
                 "filtered_number_of_unique_users": filtered}, **distributions)


@pytest.mark.parametrize("case", CASES)
def test_counts_and_distributions_with_their_key_orders(lab, case):
    result = lab.run(lab.config(**CASES[case][0]))
    # The text compares the key orders too.
    assert json.dumps(result) == json.dumps(expected_result(lab.build, case))


def test_datasets_in_part_files_read_as_one(lab):
    config = lab.zt.data_lab.Config(**{MEMBERS[name]: lab.write(name, *RICH[name], parts=3) for name in RICH})
    result = lab.run(config)
    assert result["original_number_of_unique_users"] == expected_result(lab.build, "embeddings_source")[
        "original_number_of_unique_users"]


@pytest.mark.parametrize("switch_on, v11, v15", [
    (False, {"25-34||F": [0.25, 0.25], "n/a||F": [0.25, 0.25], "n/a||M": [0.25, 0.25], "18-24||n/a": [0.25, 0.25],
             "n/a||n/a": [0.0, 0.0]}, None),
    # v11 drops the rows with a null age or gender before they become "n/a"; v15 every "n/a" after.
    (True, {"25-34||F": [0.25, 0.25], "n/a||F": [0.25, 0.25], "n/a||n/a": [0.5, 0.5]},
     {"25-34||F": [0.25, 0.25], "n/a||n/a": [0.75, 0.75]}),
])
def test_demographics_switch_of_missing_values(lab, switch_on, v11, v15):
    config = lab.config(matching=(MATCHING, [[u, "m"] for u in ("u1", "u2", "u3", "u4")]),
                        demographics=(DEMOGRAPHICS, [["u1", "25-34", "F"], ["u2", "", "F"], ["u3", None, "M"],
                                                     ["u4", "18-24", None]]))
    result = lab.run(config, remove_na_values_in_demographics=switch_on)
    expected = v15 if lab.build == "v15" and v15 is not None else v11
    assert json.dumps(result["demographics_distributions"]) == json.dumps(expected)


def test_shares_round_half_to_even(lab):
    # Of 32 users, 1 and 3 make the exact ties 0.03125 and 0.09375.
    users = [f"u{i}" for i in range(32)]
    config = lab.config(matching=(MATCHING, [[u, "m"] for u in users]),
                        demographics=(DEMOGRAPHICS, [["u0", "A", "F"]] + [[u, "B", "F"] for u in users[1:4]]))
    assert lab.run(config)["demographics_distributions"] == {
        "A||F": [0.0312, 0.0312], "B||F": [0.0938, 0.0938], "n/a||n/a": [0.875, 0.875]}


# ---------------------------------------------------------------------------------------------
# Limits and errors

def _segments(count):
    return SEGMENTS, [[f"u{i % 20}", f"s{i}"] for i in range(count)]


def _demographics(ages, genders):
    count = max(len(ages), len(genders))
    return DEMOGRAPHICS, [[f"u{i}", ages[i % len(ages)], genders[i % len(genders)]] for i in range(count)]


def _embeddings(n):
    return embeddings_columns(n), embeddings_rows([f"u{i}" for i in range(20)], n)


AGES = [f"a{i}" for i in range(19)]
LIMITS = {
    "10 segments": ({"segments": _segments(10)}, []),
    "2000 segments": ({"segments": _segments(2000)}, []),
    "9 segments": ({"segments": _segments(9)}, ["ERROR: At least 10 distinct segments are required, found 9."]),
    "2001 segments": ({"segments": _segments(2001)},
                      ["ERROR: At most 2000 distinct segments are supported, found 2001."]),
    "20 ages": ({"demographics": _demographics(AGES + ["a19"], ["F"])}, []),
    # An empty text and a null are age values of their own.
    "21 ages": ({"demographics": _demographics(AGES + ["", None], ["F"])},
                ["ERROR: At most 20 distinct age values are supported, found 21."]),
    "5 genders": ({"demographics": _demographics(["a"], ["F", "M", "X", "", None])}, []),
    "6 genders": ({"demographics": _demographics(["a"], ["F", "M", "X", "Y", "", None])},
                  ["ERROR: At most 5 distinct gender values are supported, found 6."]),
    "10 embeddings": ({"embeddings": _embeddings(10)}, []),
    "200 embeddings": ({"embeddings": _embeddings(200)}, []),
    "9 embeddings": ({"embeddings": _embeddings(9)}, ["ERROR: At least 10 distinct embeddings are required, found 9."]),
    "201 embeddings": ({"embeddings": _embeddings(201)},
                       ["ERROR: At most 200 distinct embeddings are supported, found 201."]),
    "every limit": ({"segments": _segments(2001), "demographics": _demographics(AGES + ["", None],
                                                                                ["F", "M", "X", "Y", "", None]),
                     "embeddings": _embeddings(9)},
                    ["ERROR: At most 2000 distinct segments are supported, found 2001.",
                     "ERROR: At most 20 distinct age values are supported, found 21.",
                     "ERROR: At most 5 distinct gender values are supported, found 6.",
                     "ERROR: At least 10 distinct embeddings are required, found 9."]),
}


@pytest.mark.parametrize("case", LIMITS)
def test_limits(lab, case):
    datasets, errors = LIMITS[case]
    result = lab.run(lab.config(matching=(MATCHING, [[f"u{i}", "m"] for i in range(20)]), **datasets))
    assert result["errors"] == errors
    if errors:
        assert {key: result[key] for key in NO_DISTRIBUTIONS} == NO_DISTRIBUTIONS
    else:
        assert all(result[key] is not None for key, dataset in (
            ("segments_per_user_distributions", "segments"), ("demographics_distributions", "demographics"))
            if dataset in datasets)
    assert result["original_number_of_unique_users"]["matching"] == 20


NO_MATCHING = "ERROR: There were no users in the dataset Matching."
EMPTY = {
    "matching, the source": ({"matching": (MATCHING, [])}, [NO_MATCHING]),
    "matching": ({"matching": (MATCHING, []), "embeddings": _embeddings(10)}, [NO_MATCHING]),
    "embeddings, the source": ({"matching": (MATCHING, [["u0", "m"]]), "embeddings": (embeddings_columns(10), [])},
                               ["ERROR: There were no users in the dataset Embeddings."]),
    "segments, the source": ({"matching": (MATCHING, [["u0", "m"]]), "segments": (SEGMENTS, [])},
                             ["ERROR: There were no users in the dataset Segments.",
                              "ERROR: At least 10 distinct segments are required, found 0."]),
}


@pytest.mark.parametrize("case", EMPTY)
def test_empty_datasets_are_errors_from_v11_on(lab, case):
    datasets, errors = EMPTY[case]
    result = lab.run(lab.config(**datasets))
    if not later(lab):
        errors = [e for e in errors if "There were no users" not in e]
    assert result["errors"] == errors
    if errors:
        assert {key: result[key] for key in NO_DISTRIBUTIONS} == NO_DISTRIBUTIONS


def test_v7_forms_distributions_of_an_empty_source_from_no_rows(package):
    lab = package("v7")
    result = lab.run(lab.config(matching=(MATCHING, [["u0", "m"]]), segments=_segments(10),
                                demographics=(DEMOGRAPHICS, [["u0", "25-34", "F"]]),
                                embeddings=(embeddings_columns(10), [])))
    assert result["errors"] == []
    assert result["filtered_number_of_unique_users"] == {
        "embeddings": 0, "demographics": 0, "matching": 0, "segments": 0, "all": 0}
    assert result["segments_per_user_distributions"] == {"0": [1, 1]}
    assert result["share_of_users_per_segment_distribution"] is None
    assert result["demographics_distributions"] == {"n/a||n/a": [1, 1]}


LAYOUT_ERRORS = [
    ("matching", (["user_id"], [["u0"]]), "Matching file did not have the expected column names"),
    ("segments", (["user_id", "segments"], [["u0", "s"]]), "Segments file did not have the expected column names"),
    ("demographics", (["user_id", "gender", "age"], [["u0", "F", "1"]]),
     "Demographics file did not have the expected column names"),
    ("embeddings", (["user_id", "scope", "e1"], [["u0", "s", 1.0]]),
     "Embeddings file did not have the expected column names"),
    ("embeddings", (["scope", "user_id"] + [f"e{i}" for i in range(10)], [["s", "u0"] + [1.0] * 10]),
     "Embeddings file did not have the expected column names"),
    ("embeddings", (["user_id", "scope"], [["u0", "s"]]),
     "The number of embeddings are required when an embeddings dataset is present"),
]


@pytest.mark.parametrize("name, dataset, message", LAYOUT_ERRORS)
def test_layout_errors_fail_the_run_without_timer_report(lab, name, dataset, message):
    datasets = {"matching": (MATCHING, [["u0", "m"]]), name: dataset}
    with pytest.raises(lab.zt.error.MediaDavError) as raised:
        lab.run(lab.config(**datasets))
    assert (raised.value.safe_str(), str(raised.value)) == (message, message)
    assert not (lab.root / "output" / "timer_report.csv").exists()


def test_media_dav_error_is_the_runtime_safe_error(package):
    zt = package("v11").zt
    from zantrel_util.error import SafeError
    error = zt.error.MediaDavError("safe", "unsafe: row 3 holds x")
    assert isinstance(error, SafeError)
    assert (error.safe_str(), str(error)) == ("safe", "unsafe: row 3 holds x")


@pytest.mark.parametrize("content, error", [
    ({"dataset_users": {"path": "m"}, "dataset_embeddings": None, "dataset_demographics": {"path": "d"},
      "dataset_segments": None}, None),
    ({"dataset_users": {"path": "m"}}, None),
    ({"dataset_segments": {"path": "s"}}, TypeError),
    ({"dataset_users": {"path": "m"}, "dataset_other": None}, TypeError),
    ([{"path": "m"}], TypeError),
])
def test_config_load(lab, tmp_path, content, error):
    path = tmp_path / "datalab_config.json"
    path.write_text(json.dumps(content))
    if error:
        with pytest.raises(error):
            lab.zt.data_lab.Config.load(str(path))
        return
    config = lab.zt.data_lab.Config.load(str(path))
    assert [config.dataset_users, config.dataset_embeddings, config.dataset_demographics, config.dataset_segments] == [
        content.get(key) for key in ("dataset_users", "dataset_embeddings", "dataset_demographics", "dataset_segments")]


def test_frames_go_to_disk_from_v11_on_and_v7_releases_its_cache(lab):
    session = lab.session_class()
    lab.run(lab.config(**RICH), session=session)
    from pyspark import StorageLevel
    if later(lab):
        assert set(session.persisted) == {StorageLevel.DISK_ONLY}
        assert session.storage
    else:
        assert set(session.persisted) == {StorageLevel.MEMORY_AND_DISK}
        assert not session.storage


# ---------------------------------------------------------------------------------------------
# Timers and their report

V11_STEPS = ["matching_user_ids", "segments_user_ids", "embeddings_user_ids", "demographics_user_ids",
             "all_user_ids", "matching_filtered", "segments_filtered", "demographics_filtered", "check_errors",
             "compute_distributions"]
V7_STEPS = ["read_embeddings", "read_demographics", "read_matching", "read_segments", "compute_unique_users",
            "filter_users", "compute_filtered_unique_users", "check_errors", "compute_distributions", "uncache_dfs"]


@pytest.fixture
def clock(monkeypatch):
    """time.time() counts 100.0, 100.5, 101.0, ..."""
    ticks = iter(100 + 0.5 * i for i in range(10**6))
    monkeypatch.setattr("time.time", lambda: next(ticks))


def test_timer_report_of_runs(lab, clock):
    config = lab.config(**RICH)
    lab.run(config)
    lab.run(config)
    with pytest.raises(lab.zt.error.MediaDavError):
        lab.run(lab.zt.data_lab.Config(dataset_users=lab.write("bad", ["user_id"], [])))
    report_path = lab.root / "output" / "timer_report.csv"
    text = report_path.read_text()
    assert text.splitlines()[0] == "scope,start_ts,end_ts,total_seconds,nr,error,tags"
    report = lab.zt.timing.read_report(str(report_path))
    steps = ["compute_statistics/" + step for step in (V11_STEPS if later(lab) else V7_STEPS)]
    # The report of the second run: every timer of the process so far, grouped by scope.
    assert list(report["scope"]) == [scope for scope in ["compute_statistics"] + steps for _ in range(2)]
    assert list(report["nr"]) == [0, 1] * (len(steps) + 1)
    assert not report["error"].any() and list(report["tags"]) == [""] * len(report)
    assert (report["end_ts"] - report["start_ts"] == report["total_seconds"]).all()
    assert (report["total_seconds"] > 0).all()
    # The failed run wrote no report; the next report shows it as an error.
    lab.zt.timing.write_report_to_dir(str(lab.root))
    first = lab.zt.timing.read_report(str(lab.root / "timer_report.csv"))
    assert list(first[first["scope"] == "compute_statistics"]["error"]) == [False, False, True]


def test_timers(package, tmp_path, clock):
    timing = package("v11").zt.timing

    def step():
        return timing.timer(tags={"rows": 3})

    @timing.with_timer_report
    @timing.timed("outer")
    def operation(output_dir, fail=False, timer_ref=None):
        with timer_ref.nested("inner"):
            with step():
                if fail:
                    raise ValueError("x")

    operation(str(tmp_path))
    with pytest.raises(ValueError):
        operation(output_dir=str(tmp_path), fail=True)
    operation(output_dir=str(tmp_path))
    report = timing.read_report(str(tmp_path / "timer_report.csv"))
    assert [(row.scope, row.nr, row.error, row.tags) for row in report.itertuples()] == [
        ("outer", 0, False, ""), ("outer", 1, True, ""), ("outer", 2, False, ""),
        ("outer/inner", 0, False, ""), ("outer/inner", 1, True, ""), ("outer/inner", 2, False, ""),
        ("step", 0, False, '{"rows": 3}'), ("step", 1, True, '{"rows": 3}'), ("step", 2, False, '{"rows": 3}')]
    aggregated = timing.aggregate(report)
    assert aggregated.to_dict() == {"outer": 7.5, "outer/inner": 4.5, "step": 1.5}
    assert timing.calculate_rel_error(aggregated, aggregated * 3).to_dict() == {
        "outer": -66.67, "outer/inner": -66.67, "step": -66.67}


def test_logger(package):
    logger = package("v11").zt.logger.get_logger()
    assert (logger.name, logger.level, len(logger.handlers)) == ("zt-media-dav", logging.INFO, 1)
    formatter = logger.handlers[0].formatter
    assert (formatter._fmt, formatter.datefmt) == ("%(asctime)s - %(name)s - %(levelname)s: %(message)s",
                                                   "%Y-%m-%d %H:%M:%S")


# ---------------------------------------------------------------------------------------------
# The Spark session of the v11 build on

GIB = 1 << 30


class Memory:
    total, available = 64 * GIB, 16 * GIB


@pytest.fixture
def spark(package, tmp_path, monkeypatch):
    """The package's spark module, reading the cgroup files written by cgroup(v2=..., v1=...)
    and the machine memory of Memory; its log lines go to spark.records."""
    zt = package("v11").zt
    monkeypatch.setattr(zt.spark, "CGROUP_V2_MEMORY", str(tmp_path / "memory.max"))
    monkeypatch.setattr(zt.spark, "CGROUP_V1_MEMORY", str(tmp_path / "memory.limit_in_bytes"))
    monkeypatch.setattr(zt.spark.psutil, "virtual_memory", lambda: Memory)
    monkeypatch.delenv("SPARK_MEMORY", raising=False)
    for name in ("SPARK_EXECUTOR_POOL_SIZE", "JDK_JAVA_OPTIONS"):
        monkeypatch.setenv(name, "")
    records = []
    handler = logging.Handler()
    handler.emit = lambda record: records.append(record.getMessage())
    zt.logger.get_logger().addHandler(handler)
    zt.spark.records = records
    zt.spark.cgroup = lambda v2=None, v1=None: [(tmp_path / name).write_text(text) for name, text in (
        ("memory.max", v2), ("memory.limit_in_bytes", v1)) if text is not None]
    zt.spark.scratch = tmp_path / "scratch"
    zt.spark.scratch.mkdir()
    return zt.spark


ASSUMED = "Unable to determine available memory from cgroup, assuming 4G"
MEMORY = {
    "cgroup v2": ({"v2": "8589934592\n"}, None, 6120325120),
    "v2 before v1": ({"v2": "8589934592", "v1": "1"}, None, 6120325120),
    "cgroup v1": ({"v1": "8589934592"}, None, 6120325120),
    # No limit: the memory available.
    "v2 max": ({"v2": "max"}, None, 14280765440),
    "v1 unlimited": ({"v1": "9223372036854771712"}, None, 14280765440),
    # Unknown: 4 GiB, whose heap of 0.95 × 2 GiB is raised to the minimum.
    "no cgroup": ({}, None, 2147483648),
    "not a number": ({"v2": "a lot"}, None, 2147483648),
    "3 GiB": ({"v2": "3221225472"}, None, 2147483648),
    "2 GiB": ({"v2": "2147483648"}, None, 2147483648),
    "below 2 GiB": ({"v2": "2147479552"}, None,
                    "Not enough memory for the JVM (requested 2147479552, but minimum is 2G)"),
    "SPARK_MEMORY": ({"v2": "8589934592"}, "3000000000", 2999996416),
    "SPARK_MEMORY below 2 GiB": ({"v2": "8589934592"}, "2147483647",
                                 "Not enough memory for the JVM (requested 2147479552, but minimum is 2G)"),
}


@pytest.mark.parametrize("files, spark_memory, expected", MEMORY.values(), ids=MEMORY.keys())
def test_spark_memory(spark, monkeypatch, files, spark_memory, expected):
    spark.cgroup(**files)
    if spark_memory is not None:
        monkeypatch.setenv("SPARK_MEMORY", spark_memory)
    if isinstance(expected, str):
        with pytest.raises(spark.MediaDavError) as raised:
            with spark.spark_session(temp_dir=str(spark.scratch)):
                pass
        assert raised.value.safe_str() == expected
        assert os.listdir(spark.scratch) == []
        return
    with spark.spark_session(temp_dir=str(spark.scratch)) as session:
        assert dict(session.settings)["spark.driver.memory"] == str(expected)
    assert (ASSUMED in spark.records) == (files in ({}, {"v2": "a lot"}))


def test_spark_session_settings(spark):
    spark.cgroup(v2="8589934592")
    mine = [("spark.local.dir", "/mine"), ("spark.driver.cores", "2"), ("spark.other", "x")]
    with spark.spark_session(temp_dir=str(spark.scratch), name="Lab", config=mine, parallelism=3) as session:
        java, spark_dir = sorted(os.listdir(spark.scratch))
        assert java.startswith("java-") and spark_dir.startswith("spark-")
        assert (session.name, session.master) == ("Lab", "local[3]")
        assert session.settings == mine + [
            ("spark.sql.files.maxPartitionBytes", 67108864), ("spark.driver.memory", "6120325120"),
            ("spark.memory.fraction", "0.4"), ("spark.sql.adaptive.coalescePartitions.parallelismFirst", "false")]
        home = spark.scratch / java
        assert os.environ["JDK_JAVA_OPTIONS"] == f'-Duser.home="{home}" -Djava.io.tmpdir="{home}"'
        assert os.environ["SPARK_EXECUTOR_POOL_SIZE"] == "3"
    assert session.stopped and os.listdir(spark.scratch) == []
    assert spark.records == ["Spark settings:\n" + "\n".join(f"{k}={v}" for k, v in session.settings)]

    with spark.spark_session(temp_dir=str(spark.scratch)) as session:
        settings = dict(session.settings)
        assert (session.name, session.master, settings["spark.driver.cores"]) == ("Spark", "local[8]", "8")
        assert settings["spark.local.dir"].startswith(str(spark.scratch / "spark-"))
        assert len(settings) == 6


def test_spark_session_ignores_an_error_when_stopping(spark, monkeypatch):
    spark.cgroup(v2="8589934592")
    from pyspark.sql import SparkSession

    def refuse(self):
        raise RuntimeError("already stopped")
    monkeypatch.setattr(SparkSession, "stop", refuse)
    with spark.spark_session(temp_dir=str(spark.scratch)):
        pass
    assert os.listdir(spark.scratch) == []


# ---------------------------------------------------------------------------------------------
# The Spark settings of the v7 build

@pytest.fixture
def utils(package, tmp_path, monkeypatch):
    zt = package("v7").zt
    monkeypatch.setattr(zt.utils, "CGROUP_V2_MEMORY", str(tmp_path / "memory.max"))
    monkeypatch.setattr(zt.utils, "CGROUP_V1_MEMORY", str(tmp_path / "memory.limit_in_bytes"))
    monkeypatch.setattr(os, "cpu_count", lambda: 4)
    monkeypatch.setattr(zt.utils.psutil, "virtual_memory", lambda: Memory)
    zt.utils.folder = tmp_path / "inputs"
    zt.utils.folder.mkdir()
    return zt.utils


def sparse_file(path, size):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "wb") as f:
        f.truncate(size)
    return str(path)


MIB = 1 << 20
SETTINGS = [
    # 7 GiB for Spark and 12 tasks: targets of 298 MiB halved until 1 GiB makes 12 partitions.
    ([GIB], None, "8589934592", 14, "7516192768",
     ["File size: 1073741824", "Max target partition size: 312475648", "Target partition size: 78118912.0"]),
    # The largest input counts; no target below 32 MiB.
    ([100 * MIB, MIB], None, "8589934592", 3, "7516192768", ["File size: 104857600",
                                                               "Target partition size: 39059456.0"]),
    ([GIB], 0, "8589934592", 13, "8053063680", []),
    # No limit: the memory available, 16 GiB.
    ([GIB], None, "max", 13, "16106127360", []),
    ([GIB], None, "9223372036854771712", 13, "16106127360", []),
    ([], None, "8589934592", 200, "7516192768", []),
    ([0], None, "8589934592", 200, "7516192768", []),
    ([GIB], None, None, 16, "3221225472", ["Unable to determine available memory from cgroup, assuming 4G",
                                            "Max target partition size: 134217728"]),
]


@pytest.mark.parametrize("sizes, extra_room, limit, partitions, memory, printed", SETTINGS)
def test_get_spark_config(utils, capsys, sizes, extra_room, limit, partitions, memory, printed):
    if limit is not None:
        with open(utils.CGROUP_V2_MEMORY, "w") as f:
            f.write(limit)
    paths = [sparse_file(utils.folder / f"input{i}.csv", size) for i, size in enumerate(sizes)]
    settings = utils.get_spark_config(paths) if extra_room is None else utils.get_spark_config(paths, extra_room)
    assert settings == [("spark.sql.shuffle.partitions", str(partitions)), ("spark.default.parallelism", str(partitions)),
                        ("spark.driver.cores", "4"), ("spark.driver.memory", memory)]
    lines = capsys.readouterr().out.splitlines()
    assert all(line in lines for line in printed)
    assert "\n".join(lines).endswith("Spark settings:\n" + "\n".join(f"{k}={v}" for k, v in settings))


def test_input_sizes_for_spark_settings(utils):
    chunk_size, write = parquet.chunk_size, parquet.write
    folder = utils.folder
    rows = [["u0", "m0"], ["u1", "m1"], ["u2", "m2"]]
    # A Parquet file counts its data uncompressed, from its footer, over every row group.
    write(str(folder / "one.parquet"), MATCHING, rows, row_group_rows=2)
    data = sum(chunk_size(column) for column in (["u0", "u1", "u2"], ["m0", "m1", "m2"]))
    assert utils.file_size(str(folder / "one.parquet")) == data
    # A Parquet directory: its Parquet files below it; "_SUCCESS" and other files count 0.
    write(str(folder / "parts.parquet"), MATCHING, rows, parts=2)
    (folder / "parts.parquet" / "nested").mkdir()
    write(str(folder / "parts.parquet" / "nested" / "more.parquet"), MATCHING, rows)
    (folder / "parts.parquet" / "notes.txt").write_text("12345")
    assert utils.file_size(str(folder / "parts.parquet")) == 2 * data
    # Any other directory: the bytes of every file below it.
    sparse_file(folder / "plain" / "a.csv", 10)
    sparse_file(folder / "plain" / "deeper" / "b.bin", 32)
    assert utils.file_size(str(folder / "plain")) == 42
    missing = str(folder / "missing.parquet")
    with pytest.raises(utils.MediaDavError) as raised:
        utils.file_size(missing)
    assert raised.value.safe_str() == f"The path {missing} is neither a file nor a directory."


# ---------------------------------------------------------------------------------------------
# The statistics scripts of the rooms, run as the worker runs them

def archive(members):
    """A gzip'd tar of MEMBERS (name -> bytes), regular files only."""
    data = io.BytesIO()
    with tarfile.open(fileobj=data, mode="w:gz") as tar:
        for name, content in members.items():
            info = tarfile.TarInfo(name)
            info.size = len(content)
            tar.addfile(info, io.BytesIO(content))
    return data.getvalue()


SAFE_ERROR = 3  # the stand-in's exit status of a safe error


class Room:
    """The statistics node of a room of one build: its /input, /output and scratch space under FOLDER."""

    def __init__(self, folder, build):
        self.folder, self.build = folder, build
        self.input, self.output = folder / "input", folder / "output"
        self.output.mkdir(parents=True)
        (folder / "scratch").mkdir()  # the worker's scratch space
        lay_out(build, folder / "package")
        package = folder / "package"
        self.input.mkdir()
        (self.input / "zt_media_dav.tar.gz").write_bytes(archive(
            {str(p.relative_to(package)): p.read_bytes() for p in sorted(package.rglob("*.py"))}))
        (self.input / "zt_media_dav_api.tar.gz").write_bytes(archive(
            {"zt_media_dav_api/__init__.py": b'"""Models of the media analyses\' results."""\n'}))
        self.script = SCRIPTS / SCRIPT_OF_BUILD[build] / "scripts" / "publisher_data_statistics.py"

    def mount(self, datasets, parts=2):
        """The validated datasets, mounted under their node names, and "datalab_config.json"."""
        config = {}
        for name, member in MEMBERS.items():
            config[member] = None
            if name in datasets:
                path = self.input / name / "dataset.parquet"
                path.parent.mkdir()
                parquet.write(str(path), *datasets[name], parts=parts)
                config[member] = {"path": str(path)}
        (self.input / "datalab_config.json").write_text(json.dumps(config, separators=(",", ":")))
        return self

    def run(self, **env):
        environment = {**os.environ, "SPARK_MEMORY": str(4 * GIB), **env}
        return subprocess.run([sys.executable, str(FIXTURES / "run_script.py"), str(self.script), str(self.folder)],
                              capture_output=True, text=True, env=environment, timeout=600)


@pytest.mark.parametrize("build", ["v7", "v11", "v13", "v15"])
def test_script_writes_the_statistics_and_the_timer_report(tmp_path, build):
    datasets = dict(RICH, segments=(SEGMENTS, RICH["segments"][1] + [["u1", "café"]]))
    done = Room(tmp_path, build).mount(datasets).run()
    assert done.returncode == 0, done.stderr
    text = (tmp_path / "output" / "statistics.json").read_text()
    assert '"caf\\u00e9": 0.125' in text and not text.endswith("\n")
    expected = expected_result(build, "embeddings_source")
    expected["segments_per_user_distributions"] = {"4": [0.125, 0.1667], "2": [0.25, 0.3333], "1": [0.125, 0.1667],
                                                   "0": [0.5, 0.3333], "3": [0.0, 0.0]}
    expected["share_of_users_per_segment_distribution"]["café"] = 0.125
    assert text == json.dumps(expected)
    report = (tmp_path / "output" / "timer_report.csv").read_text().splitlines()
    assert report[0] == "scope,start_ts,end_ts,total_seconds,nr,error,tags" and len(report) == 12


@pytest.mark.parametrize("build", ["v7", "v13"])
def test_script_paths_from_the_environment(tmp_path, build):
    room = Room(tmp_path, build).mount(ONLY_MATCHING)
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    (room.input / "datalab_config.json").rename(elsewhere / "config.json")
    done = room.run(PDS_CONFIG_PATH=str(elsewhere / "config.json"), PDS_RESULT_PATH=str(elsewhere / "result.json"))
    assert done.returncode == 0, done.stderr
    assert json.loads((elsewhere / "result.json").read_text()) == expected_result(build, "only_matching")
    assert sorted(os.listdir(room.output)) == ["timer_report.csv"]


@pytest.mark.parametrize("build, env, message", [
    ("v7", {}, "Segments file did not have the expected column names"),
    ("v11", {}, "Segments file did not have the expected column names"),
    ("v13", {"SPARK_MEMORY": "1073741824"}, "Not enough memory for the JVM (requested 1073741824, but minimum is 2G)"),
])
def test_script_failures_leave_no_result(tmp_path, build, env, message):
    done = Room(tmp_path, build).mount(dict(ONLY_MATCHING, segments=(["user_id", "seg"], [["u0", "s"]]))).run(**env)
    assert done.returncode == SAFE_ERROR and done.stderr.endswith(f"safe error: {message}\n")
    assert os.listdir(tmp_path / "output") == []


def test_v7_script_sizes_spark_by_the_matching_dataset_alone(tmp_path):
    room = Room(tmp_path, "v7").mount(ONLY_MATCHING, parts=1)
    done = room.run()
    assert done.returncode == 0, done.stderr
    columns, rows = ONLY_MATCHING["matching"]
    size = sum(parquet.chunk_size([row[c] for row in rows]) for c in range(len(columns)))
    assert f"File size: {size}" in done.stdout.splitlines()
    opened = [json.loads(line.split(" ", 1)[1]) for line in done.stdout.splitlines()
              if line.startswith("spark_session ")]
    assert len(opened) == 1
    assert opened[0]["args"] == [str(tmp_path / "scratch"), "DataLab"]
    assert [key for key, _ in opened[0]["kwargs"]["config"]] == [
        "spark.sql.shuffle.partitions", "spark.default.parallelism", "spark.driver.cores", "spark.driver.memory"]
