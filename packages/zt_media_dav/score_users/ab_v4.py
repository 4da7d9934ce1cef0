"""Training data of the lookalike models and the scoring of users against a seed audience.

The training data is one row per relevant publisher user: the user's segments (one column per
segment, 1 or 0), demographics (one column per age group and per gender) and embeddings, every
column a number. Users without any feature are left out.
"""
import os
import shutil

import numpy as np
import pandas as pd

from . import utils
from .error import MediaDavError
from .helper import write_json
from .model_quality import EVALUATION, check_sizes, holdout_evaluations, train_and_score
from .timing import task, timed

TRAINING_DATA = "training_data.parquet"
SCORED_USERS = "scored_users.parquet"  # user_id, score: every training user outside the seed audience
# The seed audience the users were scored against, kept beside the scores: its users and the
# metadata of its list ("audience_id"), from which the lookalike lists take the seed.
SEED_USERS = "seed_users.parquet"
SEED_METADATA = "seed_users.metadata.json"


def _one_hot(frame, column, prefix):
    known = frame[["user_id", column]].dropna()
    values = pd.crosstab(known["user_id"], known[column].astype(str)).clip(upper=1)
    return values.add_prefix(prefix)


@task
def prepare_training_data(temp_dir, output_dir, ss, relevant_users_path, segments_file, matching_file, embeddings_file,
                          demographics_file, overlap_dir):
    """Writes the dataset "training_data.parquet" (user_id, then the feature columns) of the
    relevant users that are in the matching table and have a feature. The segments, demographics
    and embeddings are each optional."""
    with timed("read"):
        users = set(utils.read_table(ss, relevant_users_path)["user_id"])
        users &= set(utils.read_table(ss, matching_file)["user_id"])
        parts = []
        if segments_file is not None and os.path.exists(segments_file):
            parts.append(_one_hot(utils.read_table(ss, segments_file), "segment", "segment_"))
        if demographics_file is not None:
            demographics = utils.read_table(ss, demographics_file)
            parts += [_one_hot(demographics, "age", "age_"), _one_hot(demographics, "gender", "gender_")]
        if embeddings_file is not None:
            parts.append(utils.read_table(ss, embeddings_file).set_index("user_id"))
    if not parts:
        raise MediaDavError.from_safe("Lookalike models need segments, demographics or embeddings")
    features = pd.concat(parts, axis=1).fillna(0).astype(float)
    features = features[features.index.isin(users)].sort_index()
    features.columns = [f"feature_{i}" for i in range(features.shape[1])]
    table = features.rename_axis("user_id").reset_index()
    utils.write_table(ss, table, output_dir, TRAINING_DATA, temp_dir)


def read_training_data(ss, training_data_dir_path):
    """The user ids (a pandas Series) and the feature matrix of the training data."""
    table = utils.read_table(ss, os.path.join(training_data_dir_path, TRAINING_DATA))
    return table["user_id"].reset_index(drop=True), table.drop(columns="user_id").to_numpy(dtype=float)


@task
def score_users(output_dir, ss, seed_audience_path, training_data_dir_path, model_evaluation_config, model_types,
                store_scored_users):
    """Trains the first of MODEL_TYPES to tell the seed audience's users from the other users and
    writes their scores as "scored_users.parquet" and the seed beside them (when
    STORE_SCORED_USERS), with the evaluations of MODEL_EVALUATION_CONFIG on held-out users as
    "model_evaluation.json"."""
    users, features = read_training_data(ss, training_data_dir_path)
    seed_users = utils.read_table(ss, seed_audience_path)[["user_id"]]
    seeds = set(seed_users["user_id"])
    labels = users.isin(seeds).to_numpy()
    check_sizes(labels)
    model_type = model_types[0]
    with timed("train"):
        scores = train_and_score(model_type, features, labels, features[~labels])
    if store_scored_users:
        scored = pd.DataFrame({"user_id": users[~labels].to_numpy(), "score": np.round(scores, 6)})
        utils.write_table(ss, scored, output_dir, SCORED_USERS)
        utils.write_table(ss, seed_users, output_dir, SEED_USERS)
        # The metadata beside the seed's list names its audience.
        shutil.copyfile(os.path.join(os.path.dirname(seed_audience_path), "users.metadata.json"),
                        os.path.join(output_dir, SEED_METADATA))
    evaluations = []
    if model_evaluation_config is not None:
        evaluations = holdout_evaluations(model_type, features, labels, model_evaluation_config.pre_scope_merge)
    write_json(os.path.join(output_dir, EVALUATION), {"models": [{"model_type": model_type.value,
                                                                  "evaluations": evaluations}]})
