"""Model quality of the lookalike models.

Each evaluation looks at a sample of users with their scores and whether they are seed users:
before the scope merge the users held out of a model's training, after it every relevant user of
the publisher. The evaluations:
- ROC_CURVE: the receiver operating characteristic of the scores and its area;
- JACCARD: the Jaccard index of the seed users and as many best-scored users;
- DISTANCE_TO_EMBEDDING: the mean cosine distance to the seed users' mean embedding, of as many
  best-scored users and of all users (null without embeddings).
"""
import enum
import os
from dataclasses import dataclass
from typing import Optional, Tuple

import numpy as np
import pandas as pd

from .error import MediaDavError
from .helper import read_json, write_json
from .timing import task

SCORED_USERS = "scored_users.json"
REPORT = "model_quality.json"
# Points of a published ROC curve, at the most.
ROC_POINTS = 101
DIGITS = 4


class ModelEvaluationType(enum.Enum):
    ROC_CURVE = "ROC_CURVE"
    DISTANCE_TO_EMBEDDING = "DISTANCE_TO_EMBEDDING"
    JACCARD = "JACCARD"


@dataclass(frozen=True)
class ModelEvaluationConfig:
    """The evaluations to run before the scope merge and after it, in order."""
    pre_scope_merge: Tuple[ModelEvaluationType, ...]
    post_scope_merge: Tuple[ModelEvaluationType, ...]

    @classmethod
    def with_stringified_types(cls, pre_scope_merge, post_scope_merge):
        """The configuration whose evaluations are named as in the room's configuration."""
        return cls(_types(pre_scope_merge), _types(post_scope_merge))


def _types(names):
    if not isinstance(names, list):
        raise MediaDavError.from_safe("A model evaluation list is not a list")
    known = {t.value: t for t in ModelEvaluationType}
    if any(name not in known for name in names):
        raise MediaDavError.from_safe("Unknown model evaluation type")
    return tuple(known[name] for name in names)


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
    from sklearn import metrics  # imported where used, as in score_users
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


EVALUATIONS = {ModelEvaluationType.ROC_CURVE: roc_curve, ModelEvaluationType.JACCARD: jaccard,
               ModelEvaluationType.DISTANCE_TO_EMBEDDING: distance_to_embedding}


def evaluate(config, pre, post):
    """The evaluations that CONFIG names, on the samples before (PRE) and after (POST) the scope
    merge; an evaluation named twice is run once."""
    return {"pre_scope_merge": {t.value: EVALUATIONS[t](pre) for t in config.pre_scope_merge},
            "post_scope_merge": {t.value: EVALUATIONS[t](post) for t in config.post_scope_merge}}


@task
def retrieve_model_quality_report(output_dir, scored_users_dir):
    """Publishes the evaluations of the scoring node, the part of its output that the
    participants may read, as "model_quality.json"."""
    scored = read_json(os.path.join(scored_users_dir, SCORED_USERS))
    if not scored.get("model_evaluation"):
        raise MediaDavError.from_safe("The lookalike models of this room were not evaluated")
    write_json(os.path.join(output_dir, REPORT), {"audiences": [
        dict(audience_type=entry["audience_type"], num_seed_users=entry["num_seed_users"], **entry["model_evaluation"])
        for entry in scored["audience_types"]]})
