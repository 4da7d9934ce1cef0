"""Lookalike models and the audiences made from them.

The training data are prepared apart from the models, so that the scoring node needs nothing but
them.

A model learns to tell the seed users of an audience type (the relevant publisher users matched
into it) from the relevant users that the advertiser does not know at all; users known under
another audience type are neither. It then scores every relevant user outside the seed: a
lookalike audience of reach r holds the best-scored r percent of them."""
import logging
import math
import os

import numpy as np
import pandas as pd

from . import db, model_quality, sql
from .error import MediaDavError
from .helper import is_non_empty_file, read_json, write_json, write_user_list
from .timing import task, timed

log = logging.getLogger(__name__)

FEATURES = "features.csv"  # user_id, then one numeric column per feature
SCOPES = "scopes.json"  # {"embedding_columns": [...], "scopes": [{audience_type, scope_file}]}
SCORED_USERS = "scored_users.json"  # {"audience_types": [{audience_type, users_file, ...}]}
ACTIVATED_AUDIENCE_USERS = "activated_audience_users.json"
AUDIENCE_SIZES = "audience_sizes.json"
# An audience type needs this many seed users (and as many negatives) to get a model.
MIN_SEED_USERS = 20
# Share of the seed users and negatives held out from training for the evaluations.
TEST_SHARE = 0.25
# Reaches (percent of the scored users) whose sizes the advertiser sees.
REACHES = (1, 5, 10, 15, 20, 25, 30)


@task
def prepare_training_data(db_path, output_dir, relevant_users_path, segments_file, matching_db_path, merged_db_path,
                          embeddings_file=None, demographics_file=None):
    """Writes the training data into OUTPUT_DIR: the features of every relevant user
    ("features.csv"), and per audience type (a scope) its seed users and negatives
    (user_id, label), listed in "scopes.json"."""
    with timed("gather"):
        features, seeds, known = training_data(db_path, relevant_users_path, segments_file, matching_db_path,
                                               merged_db_path, embeddings_file, demographics_file)
    features.to_csv(os.path.join(output_dir, FEATURES))
    negatives = features.index[~features.index.isin(known)]
    scopes = []
    for audience_type, group in seeds.groupby("audience_type", sort=True):
        positives = features.index[features.index.isin(group["user_id"])]
        scope_file = f"scope_{len(scopes)}.csv"
        pd.DataFrame({"user_id": positives.append(negatives),
                      "label": [1] * len(positives) + [0] * len(negatives)}).to_csv(
            os.path.join(output_dir, scope_file), index=False)
        scopes.append({"audience_type": audience_type, "scope_file": scope_file})
    embedding_columns = [c for c in features.columns if c.startswith("embedding_")]
    write_json(os.path.join(output_dir, SCOPES), {"embedding_columns": embedding_columns, "scopes": scopes})
    log.info("training data of %d users in %d scopes", len(features), len(scopes))


@task
def score_users(output_dir, training_data_dir_path, model_evaluation_config=None):
    """Trains a model per scope with enough seed users and writes the scores of the other
    relevant users into OUTPUT_DIR, one CSV file (user_id, score; best first) per audience type,
    listed in "scored_users.json". With MODEL_EVALUATION_CONFIG each model is also evaluated
    before the scopes are merged (on held-out users) and after (on every relevant user)."""
    listing = read_json(os.path.join(training_data_dir_path, SCOPES))
    features = pd.read_csv(os.path.join(training_data_dir_path, FEATURES),
                           dtype={"user_id": str}).set_index("user_id")
    embeddings = features[listing["embedding_columns"]] if listing["embedding_columns"] else None
    scored = []
    for scope in listing["scopes"]:
        labels = pd.read_csv(os.path.join(training_data_dir_path, os.path.basename(scope["scope_file"])),
                             dtype={"user_id": str})
        positives = pd.Index(labels.loc[labels["label"] == 1, "user_id"])
        negatives = pd.Index(labels.loc[labels["label"] == 0, "user_id"])
        if min(len(positives), len(negatives)) < MIN_SEED_USERS:
            log.warning("an audience type has too few users for a lookalike model")
            continue
        with timed("train"):
            model, held_out = train(features, positives, negatives, hold_out=model_evaluation_config is not None)
        all_scores = model.predict_proba(features.to_numpy(dtype=float))[:, 1]
        is_seed = features.index.isin(positives)
        scores = pd.DataFrame({"user_id": features.index[~is_seed], "score": all_scores[~is_seed]})
        scores = scores.sort_values(["score", "user_id"], ascending=[False, True])
        entry = write_scores(output_dir, len(scored), scope["audience_type"], scores, len(positives))
        if model_evaluation_config is not None:
            with timed("evaluate"):
                test_users, test_labels = held_out
                pre = model_quality.Sample(test_users, test_labels,
                                           model.predict_proba(features.loc[test_users].to_numpy(dtype=float))[:, 1],
                                           embeddings)
                post = model_quality.Sample(features.index, is_seed, all_scores, embeddings)
                entry["model_evaluation"] = model_quality.evaluate(model_evaluation_config, pre, post)
        scored.append(entry)
    write_json(os.path.join(output_dir, SCORED_USERS),
               {"model_evaluation": model_evaluation_config is not None, "audience_types": scored})
    log.info("lookalike models of %d audience types", len(scored))


def training_data(db_path, relevant_users_path, segments_path, matching_db_path, merged_db_path,
                  embeddings_path, demographics_path):
    """The features of every relevant user (by user id), the seed users (user_id, audience_type)
    and the users the advertiser knows. Segments become one 0/1 column each, demographics one 0/1
    column per age group and per gender, embeddings their dimensions."""
    attach = {"relevant_users": relevant_users_path, "matching": matching_db_path, "overlap": merged_db_path}
    optional = {"segments": segments_path, "demographics": demographics_path, "embeddings": embeddings_path}
    attach.update((name, path) for name, path in optional.items() if is_non_empty_file(path))
    with db.connect(db_path, attach=attach) as connection:
        users = db.query(connection, sql.TRAINING_USERS)["user_id"]
        if users.empty:
            raise MediaDavError.from_safe("Lookalike models need publisher users with segments or embeddings")
        features = [pd.DataFrame(index=pd.Index(users, name="user_id"))]
        if "segments" in attach:
            segments = db.query(connection, sql.TRAINING_SEGMENTS)
            features.append(pd.crosstab(segments["user_id"], "segment=" + segments["segment"]).clip(upper=1))
        if "demographics" in attach:
            demographics = db.query(connection, sql.TRAINING_DEMOGRAPHICS).set_index("user_id")
            features.append(pd.get_dummies(demographics[["age", "gender"]], columns=["age", "gender"], dtype=int))
        if "embeddings" in attach:
            features.append(db.query(connection, sql.TRAINING_EMBEDDINGS).set_index("user_id"))
        seeds = db.query(connection, sql.SEED_USERS)
        known = set(db.query(connection, sql.KNOWN_USERS)["user_id"])
    table = pd.concat(features, axis=1, join="outer").reindex(users).fillna(0)
    table.index.name = "user_id"
    table.columns = [str(c) for c in table.columns]
    return table, seeds, known


def train(features, positives, negatives, hold_out):
    """The model, and (with HOLD_OUT) the users held out of its training with whether they are
    seed users."""
    # scikit-learn takes seconds to import: only the scoring node pays for it.
    from sklearn.linear_model import LogisticRegression
    from sklearn.model_selection import train_test_split
    from sklearn.pipeline import make_pipeline
    from sklearn.preprocessing import StandardScaler

    users = positives.append(negatives)
    labels = np.r_[np.ones(len(positives), dtype=bool), np.zeros(len(negatives), dtype=bool)]
    held_out = None
    if hold_out:
        users, test_users, labels, test_labels = train_test_split(
            users, labels, test_size=TEST_SHARE, stratify=labels, random_state=0)
        held_out = (test_users, test_labels)
    model = make_pipeline(StandardScaler(), LogisticRegression(max_iter=1000))
    model.fit(features.loc[users].to_numpy(dtype=float), labels)
    return model, held_out


def write_scores(output_dir, index, audience_type, scores, num_seed_users):
    """Writes the scores of one audience type; returns its entry of "scored_users.json". Files are
    named by position: an audience type is data and names no file."""
    users_file = f"scored_users_{index}.csv"
    scores.to_csv(os.path.join(output_dir, users_file), index=False, float_format="%.6f")
    return {"audience_type": audience_type, "users_file": users_file, "num_seed_users": int(num_seed_users),
            "num_scored_users": len(scores)}


def read_scored(scored_users_dir):
    """{audience type: its scored user ids, best first}."""
    listing = read_json(os.path.join(scored_users_dir, SCORED_USERS))["audience_types"]
    return {entry["audience_type"]: pd.read_csv(os.path.join(scored_users_dir, os.path.basename(entry["users_file"])),
                                                dtype={"user_id": str})["user_id"].tolist()
            for entry in listing}


def best(users, reach):
    return users[:math.ceil(len(users) * reach / 100)]


@task
def create_activated_audiences(output_dir, scored_users_dir, activated_audiences_path):
    """One users file (a user id a line) per activated (audience type, reach) of the configuration
    at ACTIVATED_AUDIENCES_PATH, listed in "activated_audience_users.json". A missing or empty
    configuration activates nothing."""
    config = read_json(activated_audiences_path) if is_non_empty_file(activated_audiences_path) else {}
    scored = read_scored(scored_users_dir)
    created, seen = [], set()
    for entry in config.get("activated_audiences") or []:
        audience_type, reach = entry.get("audience_type"), entry.get("reach")
        if not isinstance(reach, int) or isinstance(reach, bool) or not 1 <= reach <= 100:
            raise MediaDavError.from_safe("The reach of an activated audience is not a whole percentage from 1 to 100")
        if (audience_type, reach) in seen:
            continue
        seen.add((audience_type, reach))
        if audience_type not in scored:
            raise MediaDavError.from_safe("An activated audience type has no lookalike model")
        users_file = f"activated_audience_{len(created)}.csv"
        write_user_list(os.path.join(output_dir, users_file), best(scored[audience_type], reach))
        created.append({"audience_type": audience_type, "reach": reach, "users_file": users_file})
    write_json(os.path.join(output_dir, ACTIVATED_AUDIENCE_USERS), {"activated_audiences": created})


@task
def compute_audience_sizes(scored_users_dir, output_dir):
    """How many users the lookalike audience of each audience type and offered reach holds."""
    sizes = [{"audience_type": audience_type, "reach": reach, "size": len(best(users, reach))}
             for audience_type, users in sorted(read_scored(scored_users_dir).items()) for reach in REACHES]
    write_json(os.path.join(output_dir, AUDIENCE_SIZES), {"audience_sizes": sizes})
