"""The pandas statistics scripts of data lab rooms v0 to v2, run as the room runs them (paths from
PDS_CONFIG_PATH and PDS_RESULT_PATH) on tiny CSV datasets; without the enclave's reader they read
the files as plain CSV."""
import json
import os
import subprocess
import sys
from pathlib import Path

SOURCE_DIR = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
SCRIPTS = SOURCE_DIR / "assets" / "data_lab"

# u0 has three segments, u1 two, u2 none of the ten but s9; u3 is only matched.
SEGMENTS = [("u0", "s0"), ("u0", "s1"), ("u0", "s2"), ("u1", "s3"), ("u1", "s4"), ("u2", "s5"), ("u2", "s6"),
            ("u2", "s7"), ("u2", "s8"), ("u2", "s9")]
MATCHING = [("u0", "m0"), ("u1", "m1"), ("u1", "m1b"), ("u3", "m3")]
DEMOGRAPHICS = [("u0", "20", "f"), ("u1", "", ""), ("u2", "30", "m")]


def run(version, tmp_path, **tables):
    config = {}
    for member, rows in tables.items():
        path = tmp_path / member
        path.write_text("".join(",".join(row) + "\n" for row in rows))
        config["dataset_" + member] = {"path": str(path)}
    (tmp_path / "config.json").write_text(json.dumps(config))
    env = dict(os.environ, PDS_CONFIG_PATH=str(tmp_path / "config.json"), PDS_RESULT_PATH=str(tmp_path / "out.json"))
    subprocess.run([sys.executable, str(SCRIPTS / version / "scripts" / "publisher_data_statistics.py")], env=env,
                   check=True, cwd=tmp_path)
    return json.loads((tmp_path / "out.json").read_text())


def test_v0_counts_and_distributions(tmp_path):
    result = run("v0", tmp_path, users=MATCHING, segments=SEGMENTS, demographics=DEMOGRAPHICS)
    assert result["errors"] == []
    assert result["original_number_of_unique_users"] == {"segments": 3, "matching": 3, "demographics": 3, "all": 4}
    assert list(result["original_number_of_unique_users"]) == ["segments", "matching", "demographics", "all"]
    assert result["filtered_number_of_unique_users"] == {"segments": 3, "matching": 2, "demographics": 3, "all": 3}
    # three considered users with 3, 2 and 5 segments; two matchable ones (u0, u1); key 0 takes what
    # the rounded shares leave
    assert result["segments_per_user_distributions"] == {
        "0": [0.0001, 0.0], "1": [0.0, 0.0], "2": [0.3333, 0.5], "3": [0.3333, 0.5], "4": [0.0, 0.0], "5": [0.3333, 0.0]}
    assert result["share_of_users_per_segment_distribution"]["s0"] == 0.3333
    assert result["demographics_distributions"] == {"20||f": [0.3333, 0.5], "30||m": [0.3333, 0.0],
                                                    "n/a||n/a": [0.3334, 0.5]}


def test_v1_counts_a_user_once_per_matching_id(tmp_path):
    result = run("v1", tmp_path, users=MATCHING, segments=SEGMENTS)
    # the matching table keeps three rows of considered users: shares are of three
    assert result["segments_per_user_distributions"]["2"] == [0.3333, 0.3333]
    assert result["segments_per_user_distributions"]["0"] == [0.0001, 0.3334]


def test_limits_are_reported_without_distributions(tmp_path):
    result = run("v0", tmp_path, users=MATCHING, segments=SEGMENTS[:4],
                 demographics=[(f"u{i}", str(i), "f") for i in range(3)])
    assert result["errors"] == ["ERROR: At least 10 distinct segments are required, found 4."]
    assert result["segments_per_user_distributions"] is None and result["demographics_distributions"] is None


def test_v2_without_segments(tmp_path):
    result = run("v2", tmp_path, users=MATCHING)
    assert result["errors"] == []
    assert result["original_number_of_unique_users"] == {"matching": 3, "all": 3}
    assert result["segments_per_user_distributions"] is None
    assert result["share_of_users_per_segment_distribution"] is None


def test_a_missing_configuration_fails(tmp_path):
    env = dict(os.environ, PDS_CONFIG_PATH=str(tmp_path / "none.json"))
    done = subprocess.run([sys.executable, str(SCRIPTS / "v0" / "scripts" / "publisher_data_statistics.py")], env=env,
                          capture_output=True, text=True)
    assert done.returncode != 0 and "No data lab config provided" in done.stderr
