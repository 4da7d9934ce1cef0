"""Analysis package of data lab rooms v7 to v10, and of the media rooms of their time.

A data lab's statistics node unpacks this package and calls `data_lab.compute_statistics` in the
Spark session that the worker's runtime opens with the settings of `utils.get_spark_config`.
The media analyses below hand their tables to each other as Parquet datasets and JSON files and
work in the session that their node passes as `ss`.
"""
from . import data_lab, insights_pandas, timing, utils
from .activation import (RequestedAudience, compute_available_audiences, create_activated_audiences,
                         get_activated_audience)
from .config import (ModelEvaluationConfig, ModelEvaluationDistanceToEmbedding, ModelEvaluationJaccard,
                     ModelEvaluationRocCurve, load_config)
from .error import MediaDavError
from .exclusion_targeting import exclusion_audience_sizes, exclusion_users
from .ingest import ingest_audiences, ingest_demographics, ingest_embeddings, ingest_matching, ingest_segments
from .insights import compute_data_insights
from .model_quality import ModelType, retrieve_model_quality_report
from .overlap import overlap_basic
from .relevant_users import compute_relevant_users
from .retarget import retarget_audience_sizes, retarget_users
from .score_users import prepare_training_data, score_users

__all__ = [
    "MediaDavError", "ModelEvaluationConfig", "ModelEvaluationDistanceToEmbedding", "ModelEvaluationJaccard",
    "ModelEvaluationRocCurve", "ModelType", "RequestedAudience", "compute_available_audiences",
    "compute_data_insights", "compute_relevant_users", "create_activated_audiences", "data_lab",
    "exclusion_audience_sizes", "exclusion_users", "get_activated_audience", "ingest_audiences",
    "ingest_demographics", "ingest_embeddings", "ingest_matching", "ingest_segments", "insights_pandas",
    "load_config", "overlap_basic", "prepare_training_data", "retarget_audience_sizes", "retarget_users",
    "retrieve_model_quality_report", "score_users", "timing", "utils",
]
