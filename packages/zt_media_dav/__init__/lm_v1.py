"""Analysis package of lookalike media rooms.

Every Python node of a room unpacks this package, initialises it from the room's configuration
("lm_dav_config.json") with `init_from_path` or `init_from_config`, and calls one of the
operations below with fixed paths under /input and /output. The nodes hand their tables to each
other as SQLite databases (".db" files) and JSON files; in debug mode every operation also
writes its timer report.
"""
from . import logger, overlap, timing
from .error import MediaDavError
from .helper import read_json
from .ingest import ingest_audiences, ingest_demographics, ingest_embeddings, ingest_matching, ingest_segments
from .insights import compute_data_insights, prepare_advertiser_data, prepare_advertiser_data_for_created_audiences
from .model_quality import ModelEvaluationConfig, ModelEvaluationType, retrieve_model_quality_report
from .overlap import compute_overlap
from .relevant_users import compute_relevant_users
from .score_users import compute_audience_sizes, create_activated_audiences, prepare_training_data, score_users


def init_from_config(config):
    """Sets the package's logging and timer report to the debug mode of CONFIG, the room's
    configuration as a JSON object; a missing or null switch is off."""
    if not isinstance(config, dict):
        raise MediaDavError.from_safe("The room configuration is not a JSON object")
    debug = config.get("enableDebugMode") is True
    logger.configure(debug)
    timing.enable(debug)


def init_from_path(path):
    """`init_from_config` with the configuration file at PATH."""
    init_from_config(read_json(path))


__all__ = [
    "MediaDavError", "ModelEvaluationConfig", "ModelEvaluationType", "compute_audience_sizes",
    "compute_data_insights", "compute_overlap", "compute_relevant_users", "create_activated_audiences",
    "ingest_audiences", "ingest_demographics", "ingest_embeddings", "ingest_matching", "ingest_segments",
    "init_from_config", "init_from_path", "overlap", "prepare_advertiser_data",
    "prepare_advertiser_data_for_created_audiences", "prepare_training_data", "retrieve_model_quality_report",
    "score_users",
]
