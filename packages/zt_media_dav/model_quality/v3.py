"""The lookalike models and their quality.

A model tells the seed users of an audience type from the users the advertiser does not know
(see `score_users`). Its quality is judged on a sample of users with their scores and whether
they are seed users: before the scope merge the users held out of the training, after it every
relevant user of the publisher. The evaluations are the types of `config`:
- ROC_CURVE: the receiver operating characteristic of the scores and its area;
- JACCARD: the Jaccard index of the seed users and as many best-scored users;
- DISTANCE_TO_EMBEDDING: the mean cosine distance to the seed users' mean embedding, of as many
  best-scored users and of all users (null without embeddings).
"""
import enum
import logging
import math
import os
from dataclasses import dataclass
from typing import Optional

import numpy as np
import pandas as pd

from .config import ModelEvaluationDistanceToEmbedding, ModelEvaluationJaccard, ModelEvaluationRocCurve
from .error import MediaDavError
from .helper import read_json, write_json
from .timing import task, timed

log = logging.getLogger(__name__)

QUALITY = "model_quality.json"
REPORT = "model_quality_report.json"
# Points of a published ROC curve, at the most.
ROC_POINTS = 101
DIGITS = 4
# An audience type needs this many seed users (and as many negatives) to get a model.
MIN_SEED_USERS = 20
# Reaches (percent of the scored users) offered for lookalike audiences.
REACHES = (1, 5, 10, 20, 30)
# Share of the seed users and negatives held out for the evaluations before the scope merge.
TEST_SHARE = 0.25


class ModelType(enum.Enum):
    XGB = "XGB"      # gradient-boosted trees
    LOGIT = "LOGIT"  # logistic regression on standardised features
    KNN = "KNN"      # the share of seed users among a user's nearest neighbours


def _estimator(model_type):
    # scikit-learn and XGBoost take seconds to import: only the scoring nodes pay for them.
    from sklearn.linear_model import LogisticRegression
    from sklearn.neighbors import KNeighborsClassifier
    from sklearn.pipeline import make_pipeline
    from sklearn.preprocessing import StandardScaler
    if model_type is ModelType.XGB:
        from xgboost import XGBClassifier
        return XGBClassifier(n_estimators=100, max_depth=4, learning_rate=0.1, random_state=0, n_jobs=1)
    if model_type is ModelType.LOGIT:
        return make_pipeline(StandardScaler(), LogisticRegression(max_iter=1000))
    return make_pipeline(StandardScaler(), KNeighborsClassifier(n_neighbors=15))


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
        features.append(pd.get_dummies(demographics[["age", "gender"]], columns=["age", "gender"], dtype=int))
    if "embeddings" in tables:
        embeddings = tables["embeddings"].set_index("user_id")
        embedding_columns = list(embeddings.columns)
        features.append(embeddings)
    table = pd.concat(features, axis=1, join="outer").reindex(users).fillna(0)
    table.index.name = "user_id"
    return table, embedding_columns


@dataclass
class TrainingData:
    features: pd.DataFrame  # one row per relevant user (index user_id), one number per feature
    seeds: pd.DataFrame     # user_id, audience_type: the relevant users matched into each type
    known: set              # the users the advertiser knows, under any audience type
    embedding_columns: list

    @property
    def embeddings(self):
        return self.features[self.embedding_columns] if self.embedding_columns else None

    def audiences(self):
        """(audience type, its seed users, the users the advertiser does not know) for each
        audience type in order. Users the advertiser knows under another type are neither."""
        negatives = self.features.index[~self.features.index.isin(self.known)]
        for audience_type, group in self.seeds.groupby("audience_type", sort=True):
            yield audience_type, self.features.index[self.features.index.isin(group["user_id"])], negatives


def split_users(positives, negatives):
    """(training users, their labels), (held-out users, their labels): TEST_SHARE of the seed
    users (label true) and of the negatives held out, the same for every model type."""
    from sklearn.model_selection import train_test_split
    users = positives.append(negatives)
    labels = np.r_[np.ones(len(positives), dtype=bool), np.zeros(len(negatives), dtype=bool)]
    train_users, test_users, train_labels, test_labels = train_test_split(
        users, labels, test_size=TEST_SHARE, stratify=labels, random_state=0)
    return (train_users, train_labels), (test_users, test_labels)


def model_runs(training, positives, split, model_types, config):
    """For each of MODEL_TYPES in order: (model type, the scores of every relevant user, the
    evaluations that CONFIG asks for or None), the model trained on the training part of SPLIT."""
    (train_users, train_labels), (test_users, test_labels) = split
    features = training.features
    is_seed = features.index.isin(positives)
    runs = []
    for model_type in model_types:
        model = _estimator(model_type)
        model.fit(features.loc[train_users].to_numpy(), train_labels.astype(int))
        scores = model.predict_proba(features.to_numpy())[:, 1]
        evaluation = None
        if config is not None:
            held_out = model.predict_proba(features.loc[test_users].to_numpy())[:, 1]
            evaluation = evaluate(config, Sample(test_users, test_labels, held_out, training.embeddings),
                                  Sample(features.index, is_seed, scores, training.embeddings))
        runs.append((model_type, scores, evaluation))
    return runs


def lookalike_models(training, model_types, config):
    """Trains a model of each of MODEL_TYPES for every audience type of TRAINING with enough seed
    users. Returns the scores of the first model type for the relevant users outside each seed
    (audience_type, user_id, score; by audience type, best first) and the evaluations that
    CONFIG asks for of every model (see `write_evaluations`)."""
    if not model_types:
        raise MediaDavError.from_safe("No model type was given for the lookalike models")
    scores, evaluations = [], []
    for audience_type, positives, negatives in training.audiences():
        if min(len(positives), len(negatives)) < MIN_SEED_USERS:
            log.warning("an audience type has too few users for a lookalike model")
            continue
        with timed("train"):
            runs = model_runs(training, positives, split_users(positives, negatives), model_types, config)
        is_seed = training.features.index.isin(positives)
        scores.append(pd.DataFrame({"audience_type": audience_type, "user_id": training.features.index[~is_seed],
                                    "score": runs[0][1][~is_seed]}))
        evaluations += [dict(audience_type=audience_type, model_type=model_type.value, num_seed_users=len(positives),
                             **evaluation) for model_type, _, evaluation in runs if evaluation is not None]
    log.info("lookalike models of %d audience types", len(scores))
    table = pd.concat(scores) if scores else pd.DataFrame(columns=["audience_type", "user_id", "score"])
    return table.sort_values(["audience_type", "score", "user_id"], ascending=[True, False, True]), evaluations


@dataclass
class Sample:
    users: pd.Index
    is_seed: np.ndarray
    scores: np.ndarray
    embeddings: Optional[pd.DataFrame]  # by user id; None without embeddings

    def best(self):
        """The positions of as many best-scored users as there are seed users."""
        return np.argsort(-self.scores, kind="stable")[:int(self.is_seed.sum())]


def roc_curve(sample):
    if sample.is_seed.all() or not sample.is_seed.any():
        return None
    from sklearn import metrics
    fpr, tpr, _ = metrics.roc_curve(sample.is_seed, sample.scores)
    keep = np.unique(np.linspace(0, len(fpr) - 1, min(len(fpr), ROC_POINTS)).round().astype(int))
    return {"auc": round(float(metrics.auc(fpr, tpr)), DIGITS),
            "false_positive_rate": [round(float(x), DIGITS) for x in fpr[keep]],
            "true_positive_rate": [round(float(x), DIGITS) for x in tpr[keep]]}


def jaccard(sample):
    best = np.zeros(len(sample.scores), dtype=bool)
    best[sample.best()] = True
    union = (best | sample.is_seed).sum()
    return round(float((best & sample.is_seed).sum() / union), DIGITS) if union else None


def distance_to_embedding(sample):
    if sample.embeddings is None or not sample.is_seed.any():
        return None
    vectors = sample.embeddings.loc[sample.users].to_numpy(dtype=float)
    centre = vectors[sample.is_seed].mean(axis=0)
    norms = np.linalg.norm(vectors, axis=1) * np.linalg.norm(centre)
    distances = 1 - (vectors @ centre) / np.where(norms > 0, norms, 1)
    return {"best_scored_users": round(float(distances[sample.best()].mean()), DIGITS),
            "all_users": round(float(distances.mean()), DIGITS)}


EVALUATIONS = {ModelEvaluationRocCurve: roc_curve, ModelEvaluationJaccard: jaccard,
               ModelEvaluationDistanceToEmbedding: distance_to_embedding}


def evaluate(config, pre, post):
    """The evaluations that CONFIG names, by name, on the samples before (PRE) and after (POST)
    the scope merge."""
    return {"pre_scope_merge": {e.NAME: EVALUATIONS[type(e)](pre) for e in config.pre_scope_merge},
            "post_scope_merge": {e.NAME: EVALUATIONS[type(e)](post) for e in config.post_scope_merge}}


def write_evaluations(output_dir, evaluations):
    """EVALUATIONS: one entry per evaluated audience type and model type, as `evaluate` gives it
    with the keys audience_type, model_type and num_seed_users added."""
    write_json(os.path.join(output_dir, QUALITY), {"audiences": evaluations})


@task
def retrieve_model_quality_report(output_dir, scored_users_dir):
    """Publishes the evaluations of a scoring node as "model_quality_report.json", the part of
    that node's output that the participants may read."""
    path = os.path.join(scored_users_dir, QUALITY)
    if not os.path.exists(path):
        raise MediaDavError.from_safe("The lookalike models of this room were not evaluated")
    write_json(os.path.join(output_dir, REPORT), read_json(path))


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
