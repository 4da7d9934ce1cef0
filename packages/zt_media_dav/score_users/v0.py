"""Lookalike models: the training data, one model per advertiser audience type, and the scores of
the publisher's users that make up the lookalike audiences.

A model learns to tell the seed users of an audience type (the publisher's relevant users matched
into it) from the relevant users the advertiser does not know at all; users that the advertiser
knows under another audience type are neither. It then scores every relevant user outside the
seed: a lookalike audience of reach r holds the best-scored r percent of them.
"""
import logging
import math
import os

import numpy as np
import pandas as pd

from . import db, model_quality, sql
from .error import MediaDavError
from .helper import read_json, write_json
from .timing import task, timed

log = logging.getLogger(__name__)

# Training data
FEATURES = "features.csv"      # user_id, then one numeric column per feature
SEEDS = "seed_users.csv"       # user_id, audience_type
KNOWN = "known_users.csv"      # user_id of every user matched into any audience
TRAINING = "training.json"     # {"embedding_columns": [...]}
# Scores
SCORES = "scores.csv"          # audience_type, user_id, score; the seed users are not scored

# An audience type needs this many seed users (and as many negatives) to get a model.
MIN_SEED_USERS = 20
# Share of the seed users and negatives held out for the evaluations before the scope merge.
TEST_SHARE = 0.25
# Reaches (percent of the scored users) offered for lookalike audiences.
REACHES = (1, 5, 10, 20, 30)


@task
def prepare_training_data(db_path, output_dir, relevant_users_path, segments_file, matching_db_path,
                          embeddings_file, demographics_file, merged_db_path):
    """Writes the features of every relevant user, the seed users of each audience type and the
    users the advertiser knows into OUTPUT_DIR. Segments become one 0/1 column each, demographics
    one 0/1 column per age group and per gender, embeddings their dimensions. The tables are
    gathered in the working database DB_PATH."""
    attach = {"relevant_users": relevant_users_path, "matching": matching_db_path, "overlap": merged_db_path}
    optional = {"segments": segments_file, "demographics": demographics_file, "embeddings": embeddings_file}
    attach.update((name, path) for name, path in optional.items() if path is not None and os.path.exists(path))
    with db.connect(db_path, attach=attach) as connection:
        users = db.query(connection, sql.TRAINING_USERS)["user_id"]
        if users.empty:
            raise MediaDavError.from_safe("Lookalike models need publisher users with segments or embeddings")
        features = [pd.DataFrame(index=pd.Index(users, name="user_id"))]
        embedding_columns = []
        if "segments" in attach:
            segments = db.query(connection, sql.TRAINING_SEGMENTS)
            features.append(pd.crosstab(segments["user_id"], "segment=" + segments["segment"]).clip(upper=1))
        if "demographics" in attach:
            demographics = db.query(connection, sql.TRAINING_DEMOGRAPHICS).set_index("user_id")
            features.append(pd.get_dummies(demographics[["age", "gender"]], columns=["age", "gender"], dtype=int))
        if "embeddings" in attach:
            embeddings = db.query(connection, sql.TRAINING_EMBEDDINGS).set_index("user_id")
            embedding_columns = list(embeddings.columns)
            features.append(embeddings)
        seeds = db.query(connection, sql.SEED_USERS)
        known = db.query(connection, sql.KNOWN_USERS)
    table = pd.concat(features, axis=1, join="outer").reindex(users).fillna(0)
    table.index.name = "user_id"
    table.to_csv(os.path.join(output_dir, FEATURES))
    seeds.to_csv(os.path.join(output_dir, SEEDS), index=False)
    known.to_csv(os.path.join(output_dir, KNOWN), index=False)
    write_json(os.path.join(output_dir, TRAINING), {"embedding_columns": embedding_columns})
    log.info("training data of %d users with %d features", len(table), table.shape[1])


@task
def score_users(output_dir, training_data_dir_path, model_evaluation_config):
    """Trains a model per audience type with enough seed users and writes the scores of the other
    relevant users into OUTPUT_DIR, best first. With MODEL_EVALUATION_CONFIG, also the model
    evaluations it names (see `model_quality`)."""
    features = pd.read_csv(os.path.join(training_data_dir_path, FEATURES), dtype={"user_id": str}).set_index("user_id")
    seeds = pd.read_csv(os.path.join(training_data_dir_path, SEEDS), dtype=str)
    known = set(pd.read_csv(os.path.join(training_data_dir_path, KNOWN), dtype=str)["user_id"])
    embedding_columns = read_json(os.path.join(training_data_dir_path, TRAINING))["embedding_columns"]
    negatives = features.index[~features.index.isin(known)]
    embeddings = features[embedding_columns] if embedding_columns else None
    scores, evaluations = [], []
    for audience_type, group in seeds.groupby("audience_type", sort=True):
        positives = features.index[features.index.isin(group["user_id"])]
        if min(len(positives), len(negatives)) < MIN_SEED_USERS:
            log.warning("an audience type has too few users for a lookalike model")
            continue
        with timed("train"):
            model, (test_users, test_is_seed, test_features) = _train(features, positives, negatives)
        all_scores = model.predict_proba(features.to_numpy())[:, 1]
        is_seed = features.index.isin(positives)
        scores.append(pd.DataFrame({"audience_type": audience_type, "user_id": features.index[~is_seed],
                                    "score": all_scores[~is_seed]}))
        if model_evaluation_config is not None:
            with timed("evaluate"):
                pre = model_quality.Sample(test_users, test_is_seed, model.predict_proba(test_features)[:, 1],
                                           embeddings)
                post = model_quality.Sample(features.index, is_seed, all_scores, embeddings)
                evaluations.append(dict(audience_type=audience_type, num_seed_users=len(positives),
                                        **model_quality.evaluate(model_evaluation_config, pre, post)))
    table = pd.concat(scores) if scores else pd.DataFrame(columns=["audience_type", "user_id", "score"])
    table = table.sort_values(["audience_type", "score", "user_id"], ascending=[True, False, True])
    table.to_csv(os.path.join(output_dir, SCORES), index=False)
    if model_evaluation_config is not None:
        model_quality.write_evaluations(output_dir, evaluations)
    log.info("lookalike models of %d audience types", len(scores))


def _train(features, positives, negatives):
    """The model, and the held-out users (their ids, whether they are seed users, their features)."""
    # scikit-learn takes seconds to import: only the scoring node pays for it.
    from sklearn.linear_model import LogisticRegression
    from sklearn.model_selection import train_test_split
    from sklearn.pipeline import make_pipeline
    from sklearn.preprocessing import StandardScaler

    users = positives.append(negatives)
    labels = np.r_[np.ones(len(positives), dtype=bool), np.zeros(len(negatives), dtype=bool)]
    train_users, test_users, train_labels, test_labels = train_test_split(
        users, labels, test_size=TEST_SHARE, stratify=labels, random_state=0)
    model = make_pipeline(StandardScaler(), LogisticRegression(max_iter=1000))
    model.fit(features.loc[train_users].to_numpy(), train_labels)
    return model, (test_users, test_labels, features.loc[test_users].to_numpy())


def read_scores(scored_users_dir):
    return pd.read_csv(os.path.join(scored_users_dir, SCORES), dtype={"audience_type": str, "user_id": str})


def lookalike_users(scores, audience_type, reach):
    """The best-scored REACH percent (rounded up) of the users scored for AUDIENCE_TYPE, or None
    when the audience type has no model."""
    users = scores.loc[scores["audience_type"] == audience_type, "user_id"]
    if users.empty:
        return None
    return users.iloc[:math.ceil(len(users) * reach / 100)].tolist()


def lookalike_audience_sizes(scored_users_dir):
    """(audience type, reach, number of users) of every lookalike audience on offer."""
    counts = read_scores(scored_users_dir).groupby("audience_type", sort=True).size()
    return [(t, reach, math.ceil(n * reach / 100)) for t, n in counts.items() for reach in REACHES]
