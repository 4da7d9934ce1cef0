"""Statistics of a lookalike audience: the quality of its model (the ROC curve on the held-out seed
users and its area) and, for each reach on offer, how many users the audience would hold."""
import os

import numpy as np

from . import rounding
from .helper import write_json
from .timing import task

STATISTICS = "lookalike_audience_statistics.json"
REACHES = tuple(range(1, 31))


def roc_curve(labels, scores):
    """The false and true positive rates at every score threshold, and the area under the curve."""
    from sklearn import metrics
    labels, scores = np.asarray(labels, dtype=int), np.asarray(scores, dtype=float)
    if labels.min(initial=0) == labels.max(initial=0):
        return {"fpr": [0.0, 1.0], "tpr": [0.0, 1.0], "auc": 0.5}
    fpr, tpr, _ = metrics.roc_curve(labels, scores)
    return {"fpr": [float(v) for v in fpr], "tpr": [float(v) for v in tpr],
            "auc": float(metrics.roc_auc_score(labels, scores))}


def filtered_audiences(addressable, reaches=REACHES, rounding_factor=rounding.DEFAULT_AUDIENCE_ROUNDING):
    """For each reach in percent, the rounded number of the ADDRESSABLE users it covers."""
    return [{"reach": r, "size": rounding.round_audience_size(addressable * r // 100, rounding_factor)}
            for r in reaches]


def statistics(seed_size, addressable, test_labels, test_scores, reaches=REACHES):
    curve = roc_curve(test_labels, test_scores)
    return {
        "addressable_audience_size": int(addressable),
        "seed_audience_size": int(seed_size),
        "filtered_audiences": filtered_audiences(addressable, reaches),
        "quality": {"roc_curve": dict(curve, reach=None, test_set_size=len(test_labels),
                                      test_set_positive_examples_size=int(np.sum(test_labels)))},
    }


@task
def compute_lookalike_audience_statistics(output_dir, seed_size, addressable, test_labels, test_scores):
    result = statistics(seed_size, addressable, test_labels, test_scores)
    write_json(os.path.join(output_dir, STATISTICS), result)
    return result
