"""Lookalike models: their kinds, their training on seed users against the other users, and the
measures of their quality; the quality report that the platform's model quality service reads.
"""
import enum
import logging
import os

import numpy as np

from .config import ModelEvaluationDistanceToEmbedding, ModelEvaluationJaccard, ModelEvaluationRocCurve
from .error import MediaDavError
from .helper import read_json, write_json
from .timing import task

log = logging.getLogger(__name__)

EVALUATION = "model_evaluation.json"
REPORT = "model_quality_report.json"
ROC_POINTS = 11
DIGITS = 4
# Fewer seed users than this train no model.
MIN_SEED_USERS = 10
TEST_SHARE = 0.25
SEED = 7


class ModelType(enum.Enum):
    XGB = "XGB"
    LOGIT = "LOGIT"
    KNN = "KNN"
    HOWSO = "HOWSO"  # instance-based, see howso_model


def estimator(model_type):
    """An untrained classifier of MODEL_TYPE. Gradient boosting is xgboost's where the worker has
    it, else scikit-learn's."""
    if model_type is ModelType.LOGIT:
        from sklearn.linear_model import LogisticRegression
        return LogisticRegression(max_iter=500)
    if model_type is ModelType.KNN:
        from sklearn.neighbors import KNeighborsClassifier
        return KNeighborsClassifier(n_neighbors=5)
    if model_type is ModelType.HOWSO:
        from .howso_model import HowsoClassifier
        return HowsoClassifier()
    try:
        from xgboost import XGBClassifier
        return XGBClassifier(n_estimators=30, max_depth=3, random_state=SEED, n_jobs=1, verbosity=0)
    except ImportError:
        from sklearn.ensemble import GradientBoostingClassifier
        return GradientBoostingClassifier(n_estimators=30, max_depth=3, random_state=SEED)


def train(model_type, features, labels):
    if labels.sum() < MIN_SEED_USERS:
        raise MediaDavError.from_safe("The seed audience is too small to train a lookalike model")
    model = estimator(model_type)
    model.fit(features, labels)
    return model


def scores_of(model, features):
    return model.predict_proba(features)[:, 1] if len(features) else np.zeros(0)


def split(labels, rng):
    """A held-out share of the positives and of the negatives: the test mask."""
    test = np.zeros(len(labels), dtype=bool)
    for value in (0, 1):
        where = np.flatnonzero(labels == value)
        test[rng.choice(where, size=int(len(where) * TEST_SHARE), replace=False)] = True
    return test


def roc_curve(labels, scores, features):
    from sklearn.metrics import roc_auc_score, roc_curve as curve
    if labels.min() == labels.max():
        return {"auc": None, "fpr": [], "tpr": []}
    fpr, tpr, _ = curve(labels, scores)
    grid = np.linspace(0, 1, ROC_POINTS)
    return {"auc": round(float(roc_auc_score(labels, scores)), DIGITS), "fpr": grid.round(DIGITS).tolist(),
            "tpr": np.interp(grid, fpr, tpr).round(DIGITS).tolist()}


def jaccard(labels, scores, features):
    positives = set(np.flatnonzero(labels == 1))
    best = set(np.argsort(-scores, kind="stable")[:len(positives)])
    union = positives | best
    return {"jaccard": round(len(positives & best) / len(union), DIGITS) if union else None}


def distance_to_embedding(labels, scores, features):
    columns = [c for c in features.columns if c.startswith("embedding_")]
    if not columns or labels.sum() == 0:
        return {"best": None, "all": None}
    vectors = features[columns].to_numpy(dtype=float)
    centre = vectors[labels == 1].mean(axis=0)
    distances = np.linalg.norm(vectors - centre, axis=1)
    best = np.argsort(-scores, kind="stable")[:int(labels.sum())]
    return {"best": round(float(distances[best].mean()), DIGITS), "all": round(float(distances.mean()), DIGITS)}


EVALUATIONS = {ModelEvaluationRocCurve: ("ROC_CURVE", roc_curve), ModelEvaluationJaccard: ("JACCARD", jaccard),
               ModelEvaluationDistanceToEmbedding: ("DISTANCE_TO_EMBEDDING", distance_to_embedding)}


def evaluate(evaluations, labels, scores, features):
    """Each of EVALUATIONS (model evaluation settings) of SCORES against LABELS, by name."""
    out = {}
    for evaluation in evaluations:
        name, measure = EVALUATIONS[type(evaluation)]
        out[name] = measure(np.asarray(labels), np.asarray(scores), features)
    return out


@task
def retrieve_model_quality_report(output_dir, eval_dir):
    """Writes "model_quality_report.json": per audience type and model kind, the evaluations of
    the model evaluation node."""
    evaluation = read_json(os.path.join(eval_dir, EVALUATION))
    report = [{"audience_type": audience_type, "model_type": model_type, **measures}
              for audience_type, models in sorted(evaluation["audience_types"].items())
              for model_type, measures in models.items()]
    write_json(os.path.join(output_dir, REPORT), {"models": report})
