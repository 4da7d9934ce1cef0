"""The relevant users: the publisher's users that the analyses can describe and score, those with
at least one segment or an embedding."""
import logging

from . import db, sql

log = logging.getLogger(__name__)


def compute_relevant_users(db_path, output_dir, segments_path, embeddings_path=None):
    """Writes the table relevant_users (user_id) into the database DB_PATH from the ingested
    segments and embeddings; the embeddings may be None (not published)."""
    sources = {name: path for name, path in (("segments", segments_path), ("embeddings", embeddings_path))
               if path is not None}
    with db.connect(db_path, attach=sources) as connection:
        connection.execute(sql.RELEVANT_USERS)
        for name in sources:
            connection.execute(sql.RELEVANT_USERS_FROM[name])
        count = connection.execute("SELECT COUNT(*) FROM relevant_users").fetchone()[0]
    log.info("%d relevant users from %s", count, ", ".join(sources))
