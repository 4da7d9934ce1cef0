"""The check script and the validation entry script, run on small reports and options files, and a
syntax check of every validation script."""
import json
import logging
import os
import py_compile
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "validation"))
from support import ASSETS, FIXTURES, WORKER, copy_script  # noqa: E402


def test_every_python_script_compiles(tmp_path):
    scripts = sorted(ASSETS.rglob("*.py"))
    assert scripts
    for script in scripts:
        py_compile.compile(str(script), cfile=str(tmp_path / "out.pyc"), doraise=True)


# Rooms carry the script bytes, so every byte counts, comments included: an edit that changes a
# size changes what the builders put into rooms.
@pytest.mark.parametrize("script, size", [
    ("check_validation.py", 439),
    ("entry/run_validation.py", 1302),
    ("table_validation/v2/run_validation.py", 13842),
    ("table_validation/v3/run_validation.py", 14107),
    ("table_validation/v4/run_validation.py", 20254),
    ("table_validation/v5/run_validation.py", 26284),
    ("table_validation/v6/run_validation.py", 32243),
    ("table_validation/v7/run_validation.py", 32407),
])
def test_script_sizes(script, size):
    assert len((ASSETS / script).read_bytes()) == size


def run_check(tmp_path, report):
    report_path = tmp_path / "validation-report.json"
    if report is not None:
        report_path.write_text(report)
    script = copy_script("check_validation.py", tmp_path / "check_validation.py",
                         REPORT_PATH=str(report_path))
    return subprocess.run([sys.executable, str(script)], capture_output=True, text=True)


@pytest.mark.parametrize("report, status, error", [
    ('{"report": {"outcome": "PASSED"}, "version": "v0"}', 0, ""),
    ('{"report": {"outcome": "FAILED"}}', 1, "Validation failed\n"),
    ('{"report": {"outcome": "passed"}}', 1, "Validation failed\n"),
    ('{"report": {"outcome": null}}', 1, "Validation failed\n"),
    ('{"report": {}}', 1, "Cannot parse outcome of validation report\n"),
    ('{"outcome": "PASSED"}', 1, "Cannot parse outcome of validation report\n"),
    ('{"report": ["outcome"]}', 1, "Cannot parse outcome of validation report\n"),
    ('{"report": "PASSED"}', 1, "Cannot parse outcome of validation report\n"),
    ('["PASSED"]', 1, "Cannot parse outcome of validation report\n"),
])
def test_check_script_passes_only_a_passed_outcome(tmp_path, report, status, error):
    result = run_check(tmp_path, report)
    assert (result.returncode, result.stderr, result.stdout) == (status, error, "")


@pytest.mark.parametrize("report", [None, "{not json"])
def test_check_script_fails_without_a_readable_report(tmp_path, report):
    assert run_check(tmp_path, report).returncode != 0


ALL_FLAGS = {"should_write_parquet": False, "force_spark_validation": True,
             "should_drop_invalid_rows": False}


def run_entry(tmp_path, options, data=""):
    (tmp_path / "input").mkdir()
    (tmp_path / "output").mkdir()
    (tmp_path / "scratch").mkdir()
    (tmp_path / "input" / "args.json").write_text(json.dumps(options))
    (tmp_path / "input" / "input_data").write_text(data)
    script = copy_script("entry/run_validation.py", tmp_path / "run_validation.py",
                         INPUT_DIR=str(tmp_path / "input"), OUTPUT_DIR=str(tmp_path / "output"),
                         SCRATCH_DIR=str(tmp_path / "scratch"))
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(
        [str(FIXTURES), str(WORKER)] + os.environ.get("PYTHONPATH", "").split(os.pathsep)))
    result = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, env=env)
    call_path = tmp_path / "output" / "run_call.json"
    call = json.loads(call_path.read_text()) if call_path.exists() else None
    return result, call


@pytest.mark.parametrize("parquet, suffix", [(True, "parquet"), (False, "csv")])
def test_entry_script_hands_the_options_to_the_package(tmp_path, parquet, suffix):
    options = {"should_write_parquet": parquet, "force_spark_validation": not parquet,
               "should_drop_invalid_rows": parquet}
    result, call = run_entry(tmp_path, options)
    assert result.returncode == 0, result.stderr
    temp_dir = call["kwargs"].pop("temp_dir")
    assert os.path.dirname(temp_dir) == str(tmp_path / "scratch")
    assert call == {
        "kwargs": {
            "input_path": f"{tmp_path}/input/input_data",
            "config_path": f"{tmp_path}/input/validation_config",
            "types_path": f"{tmp_path}/output/types",
            "output_path": f"{tmp_path}/output/dataset.{suffix}",
            "report_path": f"{tmp_path}/output/validation-report.json",
            "force_spark": not parquet,
            "drop_invalid_rows": parquet,
        },
        "env": {"VALIDATION_N_CONCURRENT_THREADS": "30", "VALIDATION_DATA_CHANNEL_SIZE": "60"},
        "log_level": logging.INFO,
        "temp_dir_exists": True,
    }
    assert os.listdir(tmp_path / "scratch") == []


@pytest.mark.parametrize("missing", sorted(ALL_FLAGS))
def test_entry_script_needs_every_option_before_running(tmp_path, missing):
    options = {key: value for key, value in ALL_FLAGS.items() if key != missing}
    result, call = run_entry(tmp_path, options)
    assert result.returncode != 0
    assert missing in result.stderr
    assert call is None


def test_entry_script_fails_with_the_package_and_cleans_up(tmp_path):
    result, call = run_entry(tmp_path, ALL_FLAGS, data="raise")
    assert result.returncode != 0
    assert "validation package failed" in result.stderr
    assert call["temp_dir_exists"]
    assert os.listdir(tmp_path / "scratch") == []
