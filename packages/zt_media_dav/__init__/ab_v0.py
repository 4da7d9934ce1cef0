"""Analysis package of Audience Builder rooms.

Every Python node of a room unpacks this package, loads the room's configuration with
`load_config` and calls one of the operations below with fixed paths under /input and /output,
inside the Spark session that `spark_session` opens over the node's inputs. The nodes hand their
tables to each other as Parquet datasets and JSON files.
"""
from . import rounding, utils
from .activation import get_activated_audience
from .audience import RequestedAudience, load_requested_audience
from .config import (ModelEvaluationConfig, ModelEvaluationDistanceToEmbedding, ModelEvaluationJaccard,
                     ModelEvaluationRocCurve, load_config)
from .data_attributes import get_data_attributes
from .error import MediaDavError
from .estimate_audience_size import estimate_audience_size
from .ingest import ingest_audiences, ingest_demographics, ingest_embeddings, ingest_matching, ingest_segments
from .insights import compute_data_insights
from .lookalike_audience_statistics import get_lookalike_audience_statistics
from .model_quality import ModelType, retrieve_model_quality_report
from .overlap import overlap_basic, overlap_statistics
from .relevant_users import compute_relevant_users
from .rounding import ROUND_FLOATS_TO, round_audience_size
from .score_users import prepare_training_data, score_users, score_users_for_model_evaluation
from .segmentation import create_audience_user_list
from .spark import spark_session
from .versions import AUDIENCES_JSON_SUPPORTED_VERSION

__all__ = [
    "AUDIENCES_JSON_SUPPORTED_VERSION", "MediaDavError", "ModelEvaluationConfig", "ModelEvaluationDistanceToEmbedding",
    "ModelEvaluationJaccard", "ModelEvaluationRocCurve", "ModelType", "ROUND_FLOATS_TO", "RequestedAudience",
    "compute_data_insights", "compute_relevant_users", "create_audience_user_list", "estimate_audience_size",
    "get_activated_audience", "get_data_attributes", "get_lookalike_audience_statistics", "ingest_audiences",
    "ingest_demographics", "ingest_embeddings", "ingest_matching", "ingest_segments", "load_config",
    "load_requested_audience", "overlap_basic", "overlap_statistics", "prepare_training_data",
    "retrieve_model_quality_report", "round_audience_size", "rounding", "score_users",
    "score_users_for_model_evaluation", "spark_session", "utils",
]
