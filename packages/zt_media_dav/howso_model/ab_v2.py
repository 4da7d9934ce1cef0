"""The instance-based lookalike model: a user's likeness to the seed audience is judged from the
seed and non-seed users most similar to it, every feature weighed alike.

The room's environment pins an instance-based learning engine for this model; the package keeps
the model's interface (`fit`, `predict_proba`) and does the work with scikit-learn, which every
worker has: the features are standardised, and the score of a user is the distance-weighted
share of seed users among its nearest neighbours.
"""
import numpy as np

NEIGHBOURS = 7


class HowsoClassifier:
    """A classifier of users by the labels of their nearest neighbours in standardised feature
    space, closer neighbours counting more."""

    def __init__(self, neighbours=NEIGHBOURS):
        self.neighbours = neighbours
        self._model = None

    def fit(self, features, labels):
        from sklearn.neighbors import KNeighborsClassifier
        from sklearn.pipeline import make_pipeline
        from sklearn.preprocessing import StandardScaler

        labels = np.asarray(labels)
        neighbours = max(1, min(self.neighbours, len(labels) - 1))
        self._model = make_pipeline(StandardScaler(),
                                    KNeighborsClassifier(n_neighbors=neighbours, weights="distance"))
        self._model.fit(features, labels)
        return self

    def predict_proba(self, features):
        if self._model is None:
            raise ValueError("the model is not trained")
        return self._model.predict_proba(features)
