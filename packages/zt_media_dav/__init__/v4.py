"""Analysis package of media insights rooms.

Every Python node of a room unpacks this package, loads the room's configuration with
`load_config` and calls one of the operations below with fixed paths under /input and /output.
The nodes hand their tables to each other as Parquet datasets and JSON files, and every
operation on tables runs in the Spark session that the node opens with the settings of
`utils.get_spark_config` and passes as `ss`.
"""
from . import utils
from .activation import (RequestedAudience, compute_available_audiences, create_activated_audiences,
                         get_activated_audience)
from .config import (ModelEvaluationConfig, ModelEvaluationDistanceToEmbedding, ModelEvaluationJaccard,
                     ModelEvaluationRocCurve, load_config)
from .error import MediaDavError
from .ingest import ingest_audiences, ingest_demographics, ingest_embeddings, ingest_matching, ingest_segments
from .insights import compute_data_insights
from .model_quality import ModelType, retrieve_model_quality_report
from .overlap import overlap_basic
from .relevant_users import compute_relevant_users
from .score_users import prepare_training_data, score_users

__all__ = [
    "MediaDavError", "ModelEvaluationConfig", "ModelEvaluationDistanceToEmbedding", "ModelEvaluationJaccard",
    "ModelEvaluationRocCurve", "ModelType", "RequestedAudience", "compute_available_audiences",
    "compute_data_insights", "compute_relevant_users", "create_activated_audiences", "get_activated_audience",
    "ingest_audiences", "ingest_demographics", "ingest_embeddings", "ingest_matching", "ingest_segments",
    "load_config", "overlap_basic", "prepare_training_data", "retrieve_model_quality_report", "score_users",
    "utils",
]
