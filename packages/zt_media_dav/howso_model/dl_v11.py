"""The Howso engine as a lookalike model: a trainee behind the fit and predict interface of the
other models. The engine is imported only when such a model is trained."""
import numpy as np

ACTION = "label"


class HowsoModel:
    def __init__(self, **trainee_options):
        self.trainee_options = trainee_options
        self._trainee = None
        self._features = None

    def fit(self, features, labels):
        from howso.engine import Trainee  # only here: the engine is heavy and seldom used
        import pandas as pd
        frame = pd.DataFrame(np.asarray(features, dtype=float))
        frame.columns = [f"f{i}" for i in range(frame.shape[1])]
        self._features = list(frame.columns)
        frame[ACTION] = np.asarray(labels, dtype=int)
        self._trainee = Trainee(**self.trainee_options)
        self._trainee.train(frame)
        return self

    def predict_proba(self, features):
        import pandas as pd
        if self._trainee is None:
            raise RuntimeError("the model is not trained")
        frame = pd.DataFrame(np.asarray(features, dtype=float), columns=self._features)
        predicted = self._trainee.react(frame, context_features=self._features, action_features=[ACTION])
        positive = np.clip(np.asarray(predicted["action"][ACTION], dtype=float), 0.0, 1.0)
        return np.column_stack([1.0 - positive, positive])

    def predict(self, features):
        return (self.predict_proba(features)[:, 1] >= 0.5).astype(int)
