"""Lookalike scoring: the features of the publisher's relevant users, the scores of their
likeness to a seed audience, and the models evaluated for the platform on the overlap's
audiences."""
import logging
import os
import shutil

import numpy as np
import pandas as pd

from . import utils
from .error import MediaDavError
from .helper import read_json, write_json
from .model_quality import MIN_SEED_USERS, SEED, evaluate, scores_of, split, train
from .overlap import overlap_frame
from .segmentation import METADATA, SCORES
from .timing import task, timed

log = logging.getLogger(__name__)

FEATURES = "training_data.parquet"  # user_id, then one number per feature
TRAINING = "training_data.json"     # {"features": [...], "users": n}
# The seed audience the users were scored against, kept beside the scores: its users and the
# metadata of its list ("audience_id").
SEED_USERS = "seed_users.parquet"
SEED_METADATA = "seed_users.metadata.json"
STATISTICS = "model_statistics.json"


@task
def prepare_training_data(temp_dir, output_dir, ss, relevant_users_path, segments_file, matching_file,
                          embeddings_file, demographics_file, overlap_dir):
    """Writes the features of every relevant user: one 0/1 column per segment, the embedding,
    one 0/1 column per age group and per gender. A dataset given as None, or
    missing, adds no columns."""
    users = utils.read_table(ss, relevant_users_path)[["user_id"]].sort_values("user_id").reset_index(drop=True)
    frame = users
    if segments_file is not None and os.path.exists(segments_file):
        segments = utils.read_table(ss, segments_file).dropna()
        onehot = pd.crosstab(segments["user_id"], "segment_" + segments["segment"]).clip(upper=1)
        frame = frame.merge(onehot, left_on="user_id", right_index=True, how="left")
    if embeddings_file is not None:
        frame = frame.merge(utils.read_table(ss, embeddings_file), on="user_id", how="left")
    if demographics_file is not None:
        demographics = utils.read_table(ss, demographics_file)
        parts = pd.get_dummies(demographics[["user_id", "age", "gender"]], columns=["age", "gender"], dtype=float)
        frame = frame.merge(parts, on="user_id", how="left")
    features = [c for c in frame.columns if c != "user_id"]
    frame[features] = frame[features].apply(pd.to_numeric, errors="coerce").fillna(0.0).astype(float)
    utils.write_table(ss, frame, output_dir, FEATURES, temp_dir)
    write_json(os.path.join(output_dir, TRAINING), {"features": features, "users": len(frame)})
    log.info("%d users with %d features", len(frame), len(features))


def seed_users(ss, scored_users_dir, audience):
    """The users of the seed of the lookalike AUDIENCE. A lookalike payload names its seed without
    carrying it: the seed is the audience the users in SCORED_USERS_DIR were scored against; a
    lookalike audience of another seed cannot be made from these scores."""
    seed_id = read_json(os.path.join(scored_users_dir, SEED_METADATA)).get("audience_id")
    if audience["source_ref"] != seed_id:
        raise MediaDavError.from_safe("The lookalike audience grows from another seed audience than the one "
                                      "the users were scored against")
    return set(utils.read_table(ss, os.path.join(scored_users_dir, SEED_USERS))["user_id"])


def read_training_data(ss, training_data_dir_path):
    frame = utils.read_table(ss, os.path.join(training_data_dir_path, FEATURES))
    features = read_json(os.path.join(training_data_dir_path, TRAINING))["features"]
    if not features:
        raise MediaDavError.from_safe("The users have no features to learn from")
    return frame, features


@task
def score_users(output_dir, ss, seed_audience_path, training_data_dir_path, model_evaluation_config, model_types,
                store_scored_users):
    """Trains a model of the first of MODEL_TYPES on the seed audience's users against the other
    relevant users and writes every other user's score ("scored_users.parquet", with
    STORE_SCORED_USERS, and beside it the seed audience's list and metadata, from which the
    lookalike lists take the seed) and the model's statistics with the evaluations that
    MODEL_EVALUATION_CONFIG asks for: before the scope merge on held-out seed users, after it on
    all users."""
    frame, features = read_training_data(ss, training_data_dir_path)
    seed_users = utils.read_table(ss, seed_audience_path)[["user_id"]]
    seed = set(seed_users["user_id"])
    labels = frame["user_id"].isin(seed).to_numpy(dtype=int)
    model_type = model_types[0]
    evaluations = {}
    if model_evaluation_config is not None and model_evaluation_config.pre_scope_merge:
        test = split(labels, np.random.default_rng(SEED))
        held_out = train(model_type, frame.loc[~test, features], labels[~test])
        evaluations["pre_scope_merge"] = evaluate(model_evaluation_config.pre_scope_merge, labels[test],
                                                  scores_of(held_out, frame.loc[test, features]),
                                                  frame.loc[test, features])
    with timed("train"):
        model = train(model_type, frame[features], labels)
    scores = scores_of(model, frame[features])
    if model_evaluation_config is not None and model_evaluation_config.post_scope_merge:
        evaluations["post_scope_merge"] = evaluate(model_evaluation_config.post_scope_merge, labels, scores,
                                                   frame[features])
    scored = pd.DataFrame({"user_id": frame["user_id"], "score": scores})[labels == 0]
    if store_scored_users:
        utils.write_table(ss, scored.reset_index(drop=True), output_dir, SCORES)
        utils.write_table(ss, seed_users, output_dir, SEED_USERS)
        shutil.copyfile(os.path.join(os.path.dirname(seed_audience_path), METADATA),
                        os.path.join(output_dir, SEED_METADATA))
    write_json(os.path.join(output_dir, STATISTICS), {
        "model_type": model_type.value, "seed_users": int(labels.sum()), "scored_users": len(scored),
        "evaluations": evaluations})
    log.info("scored %d users against %d seed users", len(scored), int(labels.sum()))


@task
def score_users_for_model_evaluation(output_dir, ss, overlap_dir, training_data_dir_path, model_evaluation_config,
                                     model_types):
    """Evaluates a model of each of MODEL_TYPES for each audience type of the overlap that has
    enough users, trained on three quarters of its users and of the others and measured on the
    rest with MODEL_EVALUATION_CONFIG's evaluations after the scope merge; writes
    "model_evaluation.json"."""
    frame, features = read_training_data(ss, training_data_dir_path)
    overlap = overlap_frame(ss, overlap_dir)
    results = {}
    for audience_type in sorted(overlap["audience_type"].unique()):
        labels = frame["user_id"].isin(set(overlap.loc[overlap["audience_type"] == audience_type, "user_id"]))
        labels = labels.to_numpy(dtype=int)
        test = split(labels, np.random.default_rng(SEED))
        if labels[~test].sum() < MIN_SEED_USERS or labels[test].sum() == 0:
            continue
        results[audience_type] = {}
        for model_type in model_types:
            model = train(model_type, frame.loc[~test, features], labels[~test])
            results[audience_type][model_type.value] = evaluate(
                model_evaluation_config.post_scope_merge, labels[test], scores_of(model, frame.loc[test, features]),
                frame.loc[test, features])
    write_json(os.path.join(output_dir, "model_evaluation.json"), {"audience_types": results})
