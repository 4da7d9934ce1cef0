"""Analysis package of lookalike media rooms, version 0.2.0.

Every Python node of a room unpacks this package and calls one of the operations below with
fixed paths under /input and /output. The nodes hand their tables to each other as SQLite
databases (".db" files) and JSON files; the advertiser's audiences and the publisher's matching table are ingested together, as
"matching.db".
"""
from . import overlap
from .error import MediaDavError
from .ingest import ingest_demographics, ingest_embeddings, ingest_matching_info, ingest_segments
from .insights import compute_data_insights, prepare_advertiser_data, prepare_advertiser_data_for_created_audiences
from .overlap import compute_overlap
from .relevant_users import compute_relevant_users
from .score_users import compute_audience_sizes, create_activated_audiences, score_users

__version__ = "0.2.0"

__all__ = [
    "MediaDavError", "compute_audience_sizes", "compute_data_insights", "compute_overlap", "compute_relevant_users",
    "create_activated_audiences", "ingest_demographics", "ingest_embeddings", "ingest_matching_info", "ingest_segments",
    "overlap", "prepare_advertiser_data", "prepare_advertiser_data_for_created_audiences", "score_users",
]
