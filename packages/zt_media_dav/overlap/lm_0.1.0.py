"""Overlap of the advertiser's audiences with the publisher's relevant users."""
import logging
import os

from . import db, sql
from .helper import write_json
from .insights_pandas import round_counts

log = logging.getLogger(__name__)

STATISTICS = "overlap.json"


def compute_overlap(db_path, relevant_users_path, matching_path, output_dir, audiences_path=None,
                    round_counts_to=None):
    """Writes the table overlap (user_id, audience_type) into the database DB_PATH: each relevant
    publisher user matched into an advertiser audience, once per audience type. The advertiser's
    audiences are in the database AUDIENCES_PATH, or, without it, next to the matching table in
    MATCHING_PATH. Writes the sizes per audience type into OUTPUT_DIR as "overlap.json", rounded
    to a multiple of ROUND_COUNTS_TO when it is given."""
    attach = {"audiences": audiences_path or matching_path, "matching": matching_path,
              "relevant_users": relevant_users_path}
    with db.connect(db_path, attach=attach) as connection:
        connection.execute(sql.OVERLAP)
        sizes = db.query(connection, sql.OVERLAP_SIZES)
    for column in ("advertiser_size", "overlap_size"):
        sizes[column] = round_counts(sizes[column], round_counts_to)
    write_json(os.path.join(output_dir, STATISTICS), {"audience_types": [
        {"audience_type": t, "advertiser_size": int(a), "overlap_size": int(o)}
        for t, a, o in zip(sizes["audience_type"], sizes["advertiser_size"], sizes["overlap_size"])]})
    log.info("overlap of %d audience types", len(sizes))
