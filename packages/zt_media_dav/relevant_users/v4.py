"""The relevant users: the publisher's users that the analyses can describe and score, those with
at least one segment or an embedding."""
import logging

from . import utils
from .timing import task

log = logging.getLogger(__name__)

RELEVANT_USERS = "relevant_users.parquet"
FROM = {
    "segments": "SELECT user_id FROM segments WHERE segment IS NOT NULL",
    "embeddings": "SELECT user_id FROM embeddings",
}


@task
def compute_relevant_users(temp_dir, output_dir, segments_path, embeddings_path, ss):
    """Writes the dataset relevant_users (user_id) into OUTPUT_DIR from the ingested segments and
    embeddings, either of which may be None (not published)."""
    sources = {name: path for name, path in (("segments", segments_path), ("embeddings", embeddings_path))
               if path is not None}
    utils.register(ss, **sources)
    union = " UNION ALL ".join(FROM[name] for name in sources) or "SELECT NULL AS user_id WHERE 1 = 0"
    users = ss.sql(f"SELECT DISTINCT user_id FROM ({union}) AS u ORDER BY user_id")
    utils.write_table(ss, users, output_dir, RELEVANT_USERS, temp_dir)
    log.info("%d relevant users from %s", users.count(), ", ".join(sources) or "no dataset")
