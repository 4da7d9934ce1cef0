"""The instance-based model of the model type HOWSO.

The enclave's environment pins the howso engine for it; where that engine is not installed (it is
no part of the machines the package is tested on), the same kind of model stands in: a user's
score is the similarity-weighted share of seed users among the user's nearest training cases,
with features scaled to unit variance. The estimator interface (fit, predict_proba) is the one
the other model types share.
"""
import numpy as np

NEIGHBOURS = 15


class HowsoModel:
    def __init__(self, neighbours=NEIGHBOURS):
        self.neighbours = neighbours

    def fit(self, features, labels):
        from sklearn.neighbors import NearestNeighbors
        from sklearn.preprocessing import StandardScaler
        self._scaler = StandardScaler().fit(features)
        self._labels = np.asarray(labels, dtype=float)
        k = min(self.neighbours, len(self._labels))
        self._index = NearestNeighbors(n_neighbors=k).fit(self._scaler.transform(features))
        return self

    def predict_proba(self, features):
        distances, positions = self._index.kneighbors(self._scaler.transform(features))
        weights = 1.0 / (1.0 + distances)
        seed_share = (weights * self._labels[positions]).sum(axis=1) / weights.sum(axis=1)
        return np.column_stack([1.0 - seed_share, seed_share])
