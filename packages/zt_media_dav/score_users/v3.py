"""Lookalike models: the training data, the models of each advertiser audience type (see
`model_quality`), and the scores of the publisher's users that make up the lookalike audiences.

A model learns to tell the seed users of an audience type (the publisher's relevant users matched
into it) from the relevant users the advertiser does not know at all. It then scores every
relevant user outside the seed: a lookalike audience of reach r holds the best-scored r percent
of them.
"""
import logging
import os

import pandas as pd

from . import db, model_quality, sql
from .error import MediaDavError
from .helper import read_json, write_json
from .timing import task

log = logging.getLogger(__name__)

# Training data
FEATURES = "features.csv"      # user_id, then one numeric column per feature
SEEDS = "seed_users.csv"       # user_id, audience_type
KNOWN = "known_users.csv"      # user_id of every user matched into any audience
TRAINING = "training.json"     # {"embedding_columns": [...]}
# Scores
SCORES = "scores.csv"          # audience_type, user_id, score; the seed users are not scored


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
        tables = {name: db.query(connection, getattr(sql, f"TRAINING_{name.upper()}"))
                  for name in optional if name in attach}
        seeds = db.query(connection, sql.SEED_USERS)
        known = db.query(connection, sql.KNOWN_USERS)
    table, embedding_columns = model_quality.features_table(users, tables)
    table.to_csv(os.path.join(output_dir, FEATURES))
    seeds.to_csv(os.path.join(output_dir, SEEDS), index=False)
    known.to_csv(os.path.join(output_dir, KNOWN), index=False)
    write_json(os.path.join(output_dir, TRAINING), {"embedding_columns": embedding_columns})
    log.info("training data of %d users with %d features", len(table), table.shape[1])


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
    training = read_training_data(training_data_dir_path)
    scores, evaluations = model_quality.lookalike_models(training, model_types, model_evaluation_config)
    if store_scored_users:
        scores.to_csv(os.path.join(output_dir, SCORES), index=False)
    if model_evaluation_config is not None:
        model_quality.write_evaluations(output_dir, evaluations)


def read_scores(scored_users_dir):
    return pd.read_csv(os.path.join(scored_users_dir, SCORES), dtype={"audience_type": str, "user_id": str})
