"""The room's configuration file "config.json", which the nodes load first, and the model
evaluations it may ask for."""
from dataclasses import dataclass
from typing import ClassVar, Optional, Tuple

from . import logger, timing
from .error import MediaDavError
from .helper import read_json


@dataclass(frozen=True)
class ModelEvaluationRocCurve:
    """The receiver operating characteristic of a model's scores and its area."""
    NAME: ClassVar[str] = "ROC_CURVE"


@dataclass(frozen=True)
class ModelEvaluationDistanceToEmbedding:
    """The mean distance of the best-scored users to the seed users, against that of all users."""
    NAME: ClassVar[str] = "DISTANCE_TO_EMBEDDING"


@dataclass(frozen=True)
class ModelEvaluationJaccard:
    """The Jaccard index of the held-out seed users and as many best-scored users."""
    NAME: ClassVar[str] = "JACCARD"


EVALUATION_TYPES = {t.NAME: t for t in (ModelEvaluationRocCurve, ModelEvaluationDistanceToEmbedding,
                                        ModelEvaluationJaccard)}


@dataclass(frozen=True)
class ModelEvaluationConfig:
    """The evaluations to run on held-out seed users (before the scope merge) and on every scored
    user (after it), in order."""
    pre_scope_merge: Tuple[object, ...] = ()
    post_scope_merge: Tuple[object, ...] = ()

    def __post_init__(self):
        for name in ("pre_scope_merge", "post_scope_merge"):
            object.__setattr__(self, name, tuple(getattr(self, name)))


@dataclass(frozen=True)
class Config:
    model_evaluation: Optional[ModelEvaluationConfig]
    enable_debug_mode: bool
    enable_remarketing: bool
    enable_insights: bool
    enable_lookalike_audiences: bool
    enable_hide_absolute_audience_sizes: bool
    enable_rulebased: bool


SWITCHES = {
    "enable_debug_mode": "enableDebugMode",
    "enable_remarketing": "enableRemarketing",
    "enable_insights": "enableInsights",
    "enable_lookalike_audiences": "enableLookalikeAudiences",
    "enable_hide_absolute_audience_sizes": "enableHideAbsoluteAudienceSizes",
    "enable_rulebased": "enableRuleBasedAudiences",
}


def load_config(path):
    """Reads the configuration at PATH and sets the package's logging and timer report to its
    debug mode. A missing switch is off; a null or missing "modelEvaluation" means none."""
    raw = read_json(path)
    if not isinstance(raw, dict):
        raise MediaDavError.from_safe("The room configuration is not a JSON object")
    config = Config(model_evaluation=_model_evaluation(raw.get("modelEvaluation")),
                    **{attribute: _switch(raw, member) for attribute, member in SWITCHES.items()})
    logger.configure(config.enable_debug_mode)
    timing.enable(config.enable_debug_mode)
    return config


def _switch(raw, name):
    value = raw.get(name, False)
    if not isinstance(value, bool):
        raise MediaDavError.from_safe(f"The room configuration's {name} is not a boolean")
    return value


def _model_evaluation(raw):
    if raw is None:
        return None
    lists = []
    for name in ("preScopeMerge", "postScopeMerge"):
        value = raw.get(name) if isinstance(raw, dict) else None
        if not isinstance(value, list) or any(not isinstance(t, str) or t not in EVALUATION_TYPES for t in value):
            raise MediaDavError.from_safe(
                f"The room configuration's modelEvaluation.{name} is not a list of " + ", ".join(EVALUATION_TYPES))
        lists.append([EVALUATION_TYPES[t]() for t in value])
    return ModelEvaluationConfig(*lists)
