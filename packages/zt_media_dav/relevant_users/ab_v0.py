"""The relevant users: the publisher's matched users that the analyses can describe and score,
those with at least one segment or an embedding."""
import logging

import pandas as pd

from . import utils
from .timing import task

log = logging.getLogger(__name__)

RELEVANT_USERS = "relevant_users.parquet"


@task
def compute_relevant_users(temp_dir, output_dir, matching_path, segments_path, embeddings_path, ss):
    """Writes the dataset relevant_users (user_id) into OUTPUT_DIR from the ingested matching,
    segments and embeddings; SEGMENTS_PATH and EMBEDDINGS_PATH may be None (not published)."""
    matched = set(utils.read_table(ss, matching_path)["user_id"])
    described = set()
    if segments_path is not None:
        segments = utils.read_table(ss, segments_path)
        described |= set(segments.loc[segments["segment"].notna(), "user_id"])
    if embeddings_path is not None:
        described |= set(utils.read_table(ss, embeddings_path)["user_id"])
    users = sorted(matched & described)
    utils.write_table(ss, pd.DataFrame({"user_id": pd.Series(users, dtype=str)}), output_dir, RELEVANT_USERS,
                      temp_dir)
    log.info("%d relevant users", len(users))
