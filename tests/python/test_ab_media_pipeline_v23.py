"""The worker scripts that Audience Builder rooms carry from v2 on, with the v2 and v3 package
archive, run one after the other on small tables whose answers are known: the tables arrive
validated (as their validation nodes hand them on), the embeddings ingested. Each script runs in a
folder laid out like its /input and /output, with the media insights stand-in for the worker's
utility package and its Spark session."""
import json
import os
import subprocess
import sys
from pathlib import Path

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
from room import ASSETS, STAND_IN, redirect, standin_spark  # noqa: E402

ARCHIVE = ASSETS / "ab_media" / "v2" / "zt_media_dav.tar.gz"
SCRIPTS = ASSETS / "ab_media" / "v2" / "scripts"
GETTERS = ASSETS / "ab_media" / "v1" / "scripts"

USERS = [f"u{i:02d}" for i in range(40)]
SPORTS = USERS[:20]          # matched into the advertiser's "sports" audience
TRAVEL = USERS[10:26]        # and into "travel"
SEGMENTED = USERS[:30]       # the users with segments: "a" for even numbers, "b" for odd ones


def config(**switches):
    members = {"modelEvaluation": None, "enableDebugMode": False, "enableRemarketing": True,
               "enableInsights": True, "enableLookalikeAudiences": True, "enableHideAbsoluteAudienceSizes": False,
               "enableRuleBasedAudiences": True}
    members.update(switches)
    return json.dumps(members, separators=(",", ":"))


ADVERTISER = {"id": "a1", "kind": "advertiser", "audience_type": "sports"}
LOOKALIKE = {"id": "l1", "kind": "lookalike", "source_ref": "a1", "reach": 50}
ON_SEGMENT_A = {"id": "r1", "kind": "rulebased", "source_ref": "ALL_PUBLISHER_USERS",
                "filters": {"boolean_op": "and",
                            "filters": [{"attribute": "segments", "operator": "contains_any_of", "values": ["a"]}]}}


def request(target, *audiences):
    return json.dumps({"target_ref": target["id"], "audiences": [target, *audiences]})


class Pipeline:
    """Published tables and the outputs of the scripts run so far, by node id."""

    def __init__(self, root):
        import pandas as pd
        self.root, self.runs, self.shown = Path(root), 0, {}
        write = standin_spark().write_parquet
        tables = {
            "matching_validation": pd.DataFrame({"user_id": USERS, "matching_id": [f"m{u}" for u in USERS]}),
            "audiences_validation": pd.DataFrame({
                "matching_id": [f"m{u}" for u in SPORTS + TRAVEL] + ["nobody"],
                "audience_type": ["sports"] * len(SPORTS) + ["travel"] * len(TRAVEL) + ["sports"]}),
            "segments_validation": pd.DataFrame({"user_id": SEGMENTED,
                                                 "segment": ["a" if int(u[1:]) % 2 == 0 else "b" for u in SEGMENTED]}),
            "demographics_validation": pd.DataFrame({"user_id": USERS, "age": [str(20 + i) for i in range(40)],
                                                     "gender": ["f" if i % 3 else "m" for i in range(40)]}),
        }
        for node, frame in tables.items():
            write(frame, self.root / "published" / node / "dataset.parquet")
            self.shown[node] = self.root / "published" / node
        # The ingested embeddings: one vector a user, the sports audience's apart from the others.
        embeddings = pd.DataFrame({"user_id": USERS,
                                   "embedding_0": [1.0 if u in SPORTS else 0.0 for u in USERS],
                                   "embedding_1": [i / 40 for i in range(40)]})
        write(embeddings, self.root / "published" / "ingest_embeddings" / "embeddings.parquet")
        self.shown["ingest_embeddings"] = self.root / "published" / "ingest_embeddings"

    def run(self, name, script, mounts, published=None, keep=True):
        """Runs SCRIPT (an asset) as the node NAME with MOUNTS (path -> node id) and PUBLISHED
        (node id -> a file's content); its output becomes what NAME shows when KEEP."""
        self.runs += 1
        folder = self.root / f"{self.runs:03d}-{name}"
        inputs = folder / "input"
        for path in (inputs, folder / "output", folder / "tmp", folder / "scratch"):
            path.mkdir(parents=True)
        shown = dict(self.shown)
        for node, content in (published or {}).items():
            (folder / node).write_text(content)
            shown[node] = folder / node
        (inputs / "run.py").write_text(redirect(Path(script).read_text(), folder))
        (inputs / "zt_media_dav.tar.gz").symlink_to(ARCHIVE)
        for path, node in mounts.items():
            if node in shown:  # an optional table that was not published is not there
                (inputs / path).symlink_to(shown[node])
        env = dict(os.environ, PYTHONPATH=str(STAND_IN))
        result = subprocess.run([sys.executable, str(inputs / "run.py")], cwd=folder, env=env, capture_output=True,
                                text=True)
        result.output = folder / "output"
        if keep and result.returncode == 0:
            self.shown[name] = result.output
        return result


VALIDATED = {f"ingest_{t}": f"{t}_validation" for t in ("matching", "segments", "demographics", "audiences")}


def mounts(*names):
    return {name: VALIDATED.get(name, name) for name in names}


def ok(result):
    assert result.returncode == 0, result.stderr
    return result.output


def refused(result, message):
    assert result.returncode == 3 and result.stderr.strip().endswith("safe error: " + message), result.stderr


def table(output, name):
    """The dataset NAME of a node's output, as the Spark stand-in wrote it."""
    import pandas as pd
    return pd.read_pickle(output / name / standin_spark().PART)


def users_of(output):
    return sorted(table(output, "users.parquet")["user_id"])


@pytest.fixture(scope="module")
def pipeline(tmp_path_factory):
    """A room whose computations ran up to the lookalike scoring."""
    p = Pipeline(tmp_path_factory.mktemp("ab_v23"))
    cfg = config(modelEvaluation={"preScopeMerge": [], "postScopeMerge": ["ROC_CURVE"]})
    ok(p.run("compute_overlap", SCRIPTS / "compute_overlap.py", mounts("ingest_matching", "ingest_audiences")))
    ok(p.run("compute_relevant_users", SCRIPTS / "compute_relevant_users.py",
             mounts("ingest_embeddings", "ingest_segments", "ingest_matching")))
    ok(p.run("prepare_user_data", SCRIPTS / "prepare_user_data.py",
             mounts("ingest_demographics", "ingest_segments", "ingest_embeddings", "compute_relevant_users",
                    "ingest_matching", "compute_overlap", "config.json"), {"config.json": cfg}))
    ok(p.run("create_audience_user_list", SCRIPTS / "create_audience_user_list.py",
             mounts("compute_overlap", "ingest_matching", "ingest_demographics", "ingest_segments",
                    "ingest_embeddings", "generate_audience.json", "compute_relevant_users", "config.json"),
             {"config.json": cfg, "generate_audience.json": request(ADVERTISER)}))
    ok(p.run("score_users", SCRIPTS / "score_users.py",
             mounts("create_audience_user_list", "prepare_user_data", "config.json"), {"config.json": cfg}))
    return p


def test_overlap_and_relevant_users(pipeline):
    overlap = table(pipeline.shown["compute_overlap"], "overlap.parquet")
    assert sorted(overlap.loc[overlap["audience_type"] == "sports", "user_id"]) == SPORTS
    assert sorted(overlap.loc[overlap["audience_type"] == "travel", "user_id"]) == TRAVEL
    relevant = table(pipeline.shown["compute_relevant_users"], "relevant_users.parquet")
    assert sorted(relevant["user_id"]) == USERS  # every user has an embedding


def test_user_lists_and_lookalike_scoring(pipeline):
    assert users_of(pipeline.shown["create_audience_user_list"]) == SPORTS
    scored = table(pipeline.shown["score_users"], "scored_users.parquet")
    assert set(scored["user_id"]) == set(USERS) - set(SPORTS)
    lal = ok(pipeline.run("create_audience_user_list_lal", SCRIPTS / "create_audience_user_list_lal.py",
                          mounts("score_users", "ingest_demographics", "ingest_segments", "lal_audience.json",
                                 "compute_relevant_users", "compute_overlap", "config.json"),
                          {"config.json": config(), "lal_audience.json": request(LOOKALIKE, ADVERTISER)}))
    # Half of the scored users, the seed left out.
    assert len(users_of(lal)) == 10 and not set(users_of(lal)) & set(SPORTS)


def test_model_evaluation_trains_every_model_kind(pipeline):
    out = ok(pipeline.run("score_users_for_model_evaluation", SCRIPTS / "score_users_for_model_evaluation.py",
                          mounts("compute_overlap", "prepare_user_data"), keep=False))
    evaluation = json.loads((out / "model_evaluation.json").read_text())["audience_types"]
    assert list(evaluation["sports"]) == ["XGB", "LOGIT", "KNN", "HOWSO"]
    # The sports audience is apart in the embeddings: the instance-based model finds it.
    assert evaluation["sports"]["HOWSO"]["ROC_CURVE"]["auc"] > 0.9


def test_insights_and_data_attributes(pipeline):
    names = mounts("compute_relevant_users", "compute_overlap", "ingest_matching", "ingest_demographics",
                   "ingest_segments", "config.json")
    out = ok(pipeline.run("compute_insights", SCRIPTS / "compute_insights.py", names, {"config.json": config()},
                          keep=False))
    assert any(out.iterdir())
    without_segments = dict(names)
    del without_segments["ingest_segments"]
    refused(pipeline.run("compute_insights", SCRIPTS / "compute_insights.py", without_segments,
                         {"config.json": config()}, keep=False),
            "Computation of data insights requires segments information")
    out = ok(pipeline.run("get_data_attributes", SCRIPTS / "get_data_attributes.py",
                          mounts("ingest_demographics", "ingest_segments", "config.json"), {"config.json": config()},
                          keep=False))
    assert any(out.iterdir())


def test_rule_based_user_lists_need_the_data_they_filter_on(pipeline):
    names = mounts("compute_overlap", "ingest_matching", "ingest_demographics", "ingest_segments", "ingest_embeddings",
                   "generate_audience.json", "compute_relevant_users", "config.json")
    on_segment_a = {"config.json": config(), "generate_audience.json": request(ON_SEGMENT_A)}
    out = ok(pipeline.run("create_audience_user_list", SCRIPTS / "create_audience_user_list.py", names, on_segment_a,
                          keep=False))
    assert users_of(out) == [u for u in SEGMENTED if int(u[1:]) % 2 == 0]
    # Without the segments the filter could not tell any user apart: refused, not an empty list.
    without_segments = {path: node for path, node in names.items() if path != "ingest_segments"}
    refused(pipeline.run("create_audience_user_list", SCRIPTS / "create_audience_user_list.py", without_segments,
                         on_segment_a, keep=False),
            "The requested audience filters on segments, but the room has no segments data")
    # An advertiser audience needs no segments.
    out = ok(pipeline.run("create_audience_user_list", SCRIPTS / "create_audience_user_list.py", without_segments,
                          {"config.json": config(), "generate_audience.json": request(ADVERTISER)}, keep=False))
    assert users_of(out) == SPORTS
    refused(pipeline.run("create_audience_user_list", SCRIPTS / "create_audience_user_list.py", names,
                         {"config.json": config(enableRuleBasedAudiences=False),
                          "generate_audience.json": request(ON_SEGMENT_A)}, keep=False),
            "Target audience is rule-based, but rule-based audiences are not allowed in this DAV")


@pytest.mark.parametrize("getter", ["get_audience_user_list_for_advertiser", "get_audience_user_list_for_publisher"])
def test_user_list_downloads_refuse_advertiser_audiences_without_remarketing(pipeline, getter):
    script = GETTERS / f"{getter}.py"
    names = mounts("generate_audience.json", "audiences.json", "create_audience_user_list", "config.json")
    refused(pipeline.run(getter, script, names,
                         {"config.json": config(enableRemarketing=False),
                          "generate_audience.json": request(ADVERTISER)}, keep=False),
            "Target audience is of type advertiser, but remarketing is not allowed in this DAV")
    if getter.endswith("advertiser"):
        out = ok(pipeline.run(getter, script, names,
                              {"config.json": config(), "generate_audience.json": request(ADVERTISER)}, keep=False))
        assert (out / "audience_users.csv").read_text().split() == SPORTS


def test_the_user_list_trigger_leaves_only_a_marker(pipeline):
    out = ok(pipeline.run("run_create_audience_user_list", SCRIPTS / "run_create_audience_user_list.py",
                          mounts("create_audience_user_list"), keep=False))
    assert [(p.name, p.stat().st_size) for p in out.iterdir()] == [("audience_user_list_created", 0)]
