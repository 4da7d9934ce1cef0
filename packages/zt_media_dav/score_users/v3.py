"""Lookalike models: the training data, the models of each advertiser audience type (see
`model_quality`), and the scores of the publisher's users that make up the lookalike audiences.

A model learns to tell the seed users of an audience type (the publisher's relevant users matched
into it) from the relevant users the advertiser does not know at all. It then scores every
relevant user outside the seed: a lookalike audience of reach r holds the best-scored r percent
of them.
"""
import logging
import math
import os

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
# Reaches (percent of the scored users) offered for lookalike audiences.
REACHES = (1, 5, 10, 20, 30)


@task
def prepare_training_data(db_path, output_dir, relevant_users_path, segments_file, matching_db_path,
                          embeddings_file, demographics_file, merged_db_path):
    """Writes the features of every relevant user, the seed users of each audience type and the
    users the advertiser knows into OUTPUT_DIR. Segments become one 0/1 column each, demographics
    the age (missing ages take the median) and one 0/1 column per gender, embeddings their
    dimensions. The tables are gathered in the working database DB_PATH."""
    attach = {"relevant_users": relevant_users_path, "matching": matching_db_path, "overlap": merged_db_path}
    optional = {"segments": segments_file, "demographics": demographics_file, "embeddings": embeddings_file}
    attach.update((name, path) for name, path in optional.items() if path is not None and os.path.exists(path))
    with db.connect(db_path, attach=attach) as connection:
        users = db.query(connection, sql.TRAINING_USERS)["user_id"]
        if users.empty:
            raise MediaDavError.from_safe("Lookalike models need publisher users with segments or embeddings")
        tables = {name: db.query(connection, getattr(sql, f"TRAINING_{name.upper()}"))
                  for name in optional if name in attach}
        seeds = db.query(connection, sql.SEED_USERS)
        known = db.query(connection, sql.KNOWN_USERS)
    table, embedding_columns = features_table(users, tables)
    table.to_csv(os.path.join(output_dir, FEATURES))
    seeds.to_csv(os.path.join(output_dir, SEEDS), index=False)
    known.to_csv(os.path.join(output_dir, KNOWN), index=False)
    write_json(os.path.join(output_dir, TRAINING), {"embedding_columns": embedding_columns})
    log.info("training data of %d users with %d features", len(table), table.shape[1])


def features_table(users, tables):
    """The features of USERS (one row each, index user_id) from TABLES, the relevant users'
    segments (user_id, segment), demographics (user_id, age, gender) and embeddings (user_id and
    the dimensions), each where published; and the names of the embedding columns."""
    features = [pd.DataFrame(index=pd.Index(users, name="user_id"))]
    embedding_columns = []
    if "segments" in tables:
        segments = tables["segments"]
        features.append(pd.crosstab(segments["user_id"], "segment=" + segments["segment"]).clip(upper=1))
    if "demographics" in tables:
        demographics = tables["demographics"].set_index("user_id")
        features.append(demographics[["age"]].fillna(demographics["age"].median()))
        features.append(pd.get_dummies(demographics["gender"], prefix="gender", dtype=int))
    if "embeddings" in tables:
        embeddings = tables["embeddings"].set_index("user_id")
        embedding_columns = list(embeddings.columns)
        features.append(embeddings)
    table = pd.concat(features, axis=1, join="outer").reindex(users).fillna(0)
    table.index.name = "user_id"
    return table, embedding_columns


def read_training_data(path):
    return model_quality.TrainingData(
        features=pd.read_csv(os.path.join(path, FEATURES), dtype={"user_id": str}).set_index("user_id"),
        seeds=pd.read_csv(os.path.join(path, SEEDS), dtype=str),
        known=set(pd.read_csv(os.path.join(path, KNOWN), dtype=str)["user_id"]),
        embedding_columns=read_json(os.path.join(path, TRAINING))["embedding_columns"])


@task
def score_users(output_dir, training_data_dir_path, model_evaluation_config, model_types, store_scored_users):
    """Trains a model of each of MODEL_TYPES per audience type with enough seed users. With
    STORE_SCORED_USERS, writes the scores of the first model type for the relevant users outside
    the seed into OUTPUT_DIR, best first; with MODEL_EVALUATION_CONFIG, the evaluations it names
    of every model."""
    if not model_types:
        raise MediaDavError.from_safe("No model type was given for the lookalike models")
    training = read_training_data(training_data_dir_path)
    scores, evaluations = [], []
    for audience_type, positives, negatives in training.audiences():
        if min(len(positives), len(negatives)) < MIN_SEED_USERS:
            log.warning("an audience type has too few users for a lookalike model")
            continue
        with timed("train"):
            runs = model_quality.model_runs(training, positives, model_quality.split_users(positives, negatives),
                                            model_types, model_evaluation_config)
        scores.append(outside_seed(training, audience_type, positives, runs[0][1]))
        evaluations += [dict(audience_type=audience_type, model_type=model_type.value, num_seed_users=len(positives),
                             **evaluation) for model_type, _, evaluation in runs if evaluation is not None]
    if store_scored_users:
        scores_table(scores).to_csv(os.path.join(output_dir, SCORES), index=False)
    if model_evaluation_config is not None:
        model_quality.write_evaluations(output_dir, evaluations)
    log.info("lookalike models of %d audience types", len(scores))


def outside_seed(training, audience_type, positives, scores):
    is_seed = training.features.index.isin(positives)
    return pd.DataFrame({"audience_type": audience_type, "user_id": training.features.index[~is_seed],
                         "score": scores[~is_seed]})


def scores_table(scores):
    """The scores of every audience type: by audience type, best first."""
    table = pd.concat(scores) if scores else pd.DataFrame(columns=["audience_type", "user_id", "score"])
    return table.sort_values(["audience_type", "score", "user_id"], ascending=[True, False, True])


def read_scores(scored_users_dir):
    return pd.read_csv(os.path.join(scored_users_dir, SCORES), dtype={"audience_type": str, "user_id": str})


def lookalike_users(scores, audience_type, reach):
    """The best-scored REACH percent (rounded up) of the users scored for AUDIENCE_TYPE, or None
    when the audience type has no model."""
    users = scores.loc[scores["audience_type"] == audience_type, "user_id"]
    if users.empty:
        return None
    return users.iloc[:math.ceil(len(users) * reach / 100)].tolist()


def lookalike_audience_sizes(scores):
    """(audience type, reach, number of users) of every lookalike audience on offer."""
    counts = scores.groupby("audience_type", sort=True).size()
    return [(t, reach, math.ceil(n * reach / 100)) for t, n in counts.items() for reach in REACHES]
