"""Analysis package of data lab rooms v11 and v12, and of the media rooms of their time.

A data lab's statistics node unpacks this package and calls `data_lab.compute_statistics` in the
Spark session of `spark_session`, which sizes Spark to the container. The media analyses below
form audiences through the segmentation graph and hand their tables to each other as Parquet
datasets and JSON files.
"""
from . import data_lab, insights_pandas, timing, utils
from .activation import get_audience_user_list
from .audience import dependencies, depends_on_lookalike
from .config import (ModelEvaluationConfig, ModelEvaluationDistanceToEmbedding, ModelEvaluationJaccard,
                     ModelEvaluationRocCurve, load_config)
from .data_attributes import compute_data_attributes
from .error import MediaDavError
from .estimate_audience_size import estimate_audience_size
from .howso_model import HowsoModel
from .ingest import ingest_embeddings
from .insights import compute_data_insights
from .lookalike_audience_statistics import compute_lookalike_audience_statistics
from .model_quality import ModelType, retrieve_model_quality_report
from .overlap import overlap_basic
from .relevant_users import compute_relevant_users
from .rounding import add_noise, round_audience_size, round_segment_size
from .score_users import prepare_training_data, score_users
from .segmentation import audience_users
from .spark import spark_session
from .versions import AUDIENCES_JSON_SUPPORTED_VERSION

__all__ = [
    "AUDIENCES_JSON_SUPPORTED_VERSION", "HowsoModel", "MediaDavError", "ModelEvaluationConfig",
    "ModelEvaluationDistanceToEmbedding", "ModelEvaluationJaccard", "ModelEvaluationRocCurve", "ModelType",
    "add_noise", "audience_users", "compute_data_attributes", "compute_data_insights",
    "compute_lookalike_audience_statistics", "compute_relevant_users", "data_lab", "dependencies",
    "depends_on_lookalike", "estimate_audience_size", "get_audience_user_list", "ingest_embeddings",
    "insights_pandas", "load_config", "overlap_basic", "prepare_training_data", "retrieve_model_quality_report",
    "round_audience_size", "round_segment_size", "score_users", "spark_session", "timing", "utils",
]
