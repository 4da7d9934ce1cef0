"""Model quality of the lookalike models.

Each evaluation looks at a sample of users with their scores and whether they are seed users:
before the scope merge the held-out users of the training data, after it every relevant user of
the publisher, scored by the model. The evaluations:
- ROC_CURVE: the receiver operating characteristic of the scores and its area;
- JACCARD: the Jaccard index of the seed users and as many best-scored users;
- DISTANCE_TO_EMBEDDING: the mean cosine distance to the seed users' mean embedding, of as many
  best-scored users and of all users (null without embeddings).
"""
import os
from dataclasses import dataclass
from typing import Optional

import numpy as np
import pandas as pd

from .error import MediaDavError
from .helper import read_json, write_json
from .timing import task

QUALITY = "model_quality.json"
REPORT = "model_quality_report.json"
# Points of a published ROC curve, at the most.
ROC_POINTS = 101
DIGITS = 4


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


EVALUATIONS = {"ROC_CURVE": roc_curve, "JACCARD": jaccard, "DISTANCE_TO_EMBEDDING": distance_to_embedding}


def evaluate(config, pre, post):
    """The evaluations that CONFIG names, on the samples before (PRE) and after (POST) the scope
    merge."""
    return {"pre_scope_merge": {name: EVALUATIONS[name](pre) for name in config.pre_scope_merge},
            "post_scope_merge": {name: EVALUATIONS[name](post) for name in config.post_scope_merge}}


def write_evaluations(output_dir, evaluations):
    """EVALUATIONS: one entry per evaluated audience type, as `evaluate` gives it with the keys
    audience_type and num_seed_users added."""
    write_json(os.path.join(output_dir, QUALITY), {"audiences": evaluations})


@task
def retrieve_model_quality_report(output_dir, scored_users_dir):
    """Publishes the evaluations of the scoring node as "model_quality_report.json", the part of
    that node's output that the participants may read."""
    path = os.path.join(scored_users_dir, QUALITY)
    if not os.path.exists(path):
        raise MediaDavError.from_safe("The lookalike models of this room were not evaluated")
    write_json(os.path.join(output_dir, REPORT), read_json(path))
