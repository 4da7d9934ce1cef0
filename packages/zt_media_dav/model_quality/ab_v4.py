"""The lookalike models and their quality.

A model tells the users of an audience from the other users of the training data. Its quality is
judged on the users held out of its training, by the evaluations of `config`:
- ROC_CURVE: the receiver operating characteristic of the scores and its area;
- JACCARD: the Jaccard index of the held-out audience users and as many best-scored users;
- DISTANCE_TO_EMBEDDING: the mean distance to the audience users' mean features, of as many
  best-scored users and of all held-out users.
"""
import enum
import os

import numpy as np
import pandas as pd

from . import utils
from .config import ModelEvaluationDistanceToEmbedding, ModelEvaluationJaccard, ModelEvaluationRocCurve
from .error import MediaDavError
from .helper import read_json, write_json
from .timing import task, timed

EVALUATION = "model_evaluation.json"
REPORT = "model_quality_report.json"
DIGITS = 4
ROC_POINTS = 101
# An audience needs this many users (and as many others) to get a model.
MIN_AUDIENCE_USERS = 10
TEST_SHARE = 0.25


class ModelType(enum.Enum):
    XGB = "XGB"      # gradient-boosted trees
    LOGIT = "LOGIT"  # logistic regression on standardised features
    KNN = "KNN"      # the share of audience users among a user's nearest neighbours
    HOWSO = "HOWSO"  # instance-based similarity (howso_model)


def estimator(model_type):
    # scikit-learn and XGBoost take seconds to import: only the scoring nodes pay for them.
    from sklearn.linear_model import LogisticRegression
    from sklearn.neighbors import KNeighborsClassifier
    from sklearn.pipeline import make_pipeline
    from sklearn.preprocessing import StandardScaler
    if model_type is ModelType.XGB:
        from xgboost import XGBClassifier
        return XGBClassifier(n_estimators=50, max_depth=3, learning_rate=0.1, random_state=0, n_jobs=1)
    if model_type is ModelType.LOGIT:
        return make_pipeline(StandardScaler(), LogisticRegression(max_iter=1000))
    if model_type is ModelType.KNN:
        return make_pipeline(StandardScaler(), KNeighborsClassifier(n_neighbors=5))
    from .howso_model import HowsoModel
    return HowsoModel()


def split(labels, seed=0):
    """Positions of the training and the held-out users, each class split alike."""
    rng = np.random.default_rng(seed)
    test = np.zeros(len(labels), dtype=bool)
    for value in (True, False):
        positions = np.flatnonzero(labels == value)
        chosen = rng.choice(positions, size=max(1, int(len(positions) * TEST_SHARE)), replace=False)
        test[chosen] = True
    return ~test, test


def check_sizes(labels):
    if labels.sum() < MIN_AUDIENCE_USERS or (~labels).sum() < MIN_AUDIENCE_USERS:
        raise MediaDavError.from_safe(
            f"A lookalike model needs at least {MIN_AUDIENCE_USERS} users in the audience and as many outside it")


def train_and_score(model_type, features, labels, score_features):
    model = estimator(model_type).fit(features, labels.astype(int))
    return model.predict_proba(score_features)[:, 1]


def roc_curve(labels, scores, features):
    if labels.all() or not labels.any():
        return None
    from sklearn import metrics
    fpr, tpr, _ = metrics.roc_curve(labels, scores)
    keep = np.unique(np.linspace(0, len(fpr) - 1, min(len(fpr), ROC_POINTS)).round().astype(int))
    return {"auc": round(float(metrics.auc(fpr, tpr)), DIGITS),
            "false_positive_rate": [round(float(x), DIGITS) for x in fpr[keep]],
            "true_positive_rate": [round(float(x), DIGITS) for x in tpr[keep]]}


def jaccard(labels, scores, features):
    best = np.zeros(len(scores), dtype=bool)
    best[np.argsort(-scores, kind="stable")[:int(labels.sum())]] = True
    union = (best | labels).sum()
    return round(float((best & labels).sum() / union), DIGITS) if union else None


def distance_to_embedding(labels, scores, features):
    if not labels.any():
        return None
    centre = features[labels].mean(axis=0)
    distances = np.linalg.norm(features - centre, axis=1)
    best = np.argsort(-scores, kind="stable")[:int(labels.sum())]
    return {"best_scored_users": round(float(distances[best].mean()), DIGITS),
            "all_users": round(float(distances.mean()), DIGITS)}


EVALUATIONS = {ModelEvaluationRocCurve: roc_curve, ModelEvaluationJaccard: jaccard,
               ModelEvaluationDistanceToEmbedding: distance_to_embedding}


def evaluate(evaluations, labels, scores, features):
    return [{"type": type(e).NAME, "result": EVALUATIONS[type(e)](labels, scores, features)} for e in evaluations]


def holdout_evaluations(model_type, features, labels, evaluations):
    """EVALUATIONS of a model of MODEL_TYPE trained without its held-out users."""
    train, test = split(labels)
    scores = train_and_score(model_type, features[train], labels[train], features[test])
    return evaluate(evaluations, labels[test], scores, features[test])


@task
def score_users_for_model_evaluation(output_dir, ss, overlap_dir, training_data_dir_path, model_evaluation_config,
                                     model_types):
    """Writes "model_evaluation.json": for every audience type of the overlap with enough users
    and every model type, the evaluations after the scope merge of MODEL_EVALUATION_CONFIG."""
    from .score_users import read_training_data
    users, features = read_training_data(ss, training_data_dir_path)
    overlap = utils.read_table(ss, os.path.join(overlap_dir, "overlap.parquet"))
    results = []
    for audience_type in sorted(overlap["audience_type"].unique()):
        labels = users.isin(set(overlap.loc[overlap["audience_type"] == audience_type, "user_id"])).to_numpy()
        if labels.sum() < MIN_AUDIENCE_USERS or (~labels).sum() < MIN_AUDIENCE_USERS:
            continue
        for model_type in model_types:
            with timed(f"{audience_type} {model_type.value}"):
                results.append({"audience_type": audience_type, "model_type": model_type.value,
                                "evaluations": holdout_evaluations(model_type, features, labels,
                                                                   model_evaluation_config.post_scope_merge)})
    write_json(os.path.join(output_dir, EVALUATION), {"models": results})


@task
def retrieve_model_quality_report(output_dir, eval_dir):
    """Writes "model_quality_report.json": per audience type, each model type's area under its
    ROC curve, best first."""
    path = os.path.join(eval_dir, EVALUATION)
    if not os.path.exists(path):
        raise MediaDavError.from_safe("The lookalike models have not been evaluated")
    report = {}
    for model in read_json(path)["models"]:
        auc = next((e["result"]["auc"] for e in model["evaluations"] if e["type"] == "ROC_CURVE" and e["result"]), None)
        report.setdefault(model["audience_type"], []).append({"model_type": model["model_type"], "auc": auc})
    for entries in report.values():
        entries.sort(key=lambda e: (e["auc"] is None, -(e["auc"] or 0)))
    write_json(os.path.join(output_dir, REPORT),
               {"audience_types": [{"audience_type": t, "models": m} for t, m in sorted(report.items())]})
