"""Ingestion of the published tables into the SQLite databases that the other nodes read. The
tables' forms and the rules by which they are taken in are those of `data_lab`."""
import logging
import os

from . import data_lab, db, sql
from .helper import write_json
from .timing import task, timed

log = logging.getLogger(__name__)

AUDIENCES_DB = "audiences.db"
MATCHING_DB = "matching.db"
SEGMENTS_DB = "segments.db"
DEMOGRAPHICS_DB = "demographics.db"
EMBEDDINGS_DB = "embeddings.db"
# What the audiences owner reads about the ingestion of their table (the room's report node).
REPORT = "report.json"


def _ingest(csv_path, table):
    with timed("read"):
        frame = data_lab.read_csv(csv_path, table)
    return len(frame), data_lab.clean(frame, table)


@task
def ingest_audiences(output_dir, csv_path):
    rows, frame = _ingest(csv_path, "audiences")
    db.write_table(os.path.join(output_dir, AUDIENCES_DB), "audiences", frame)
    write_json(os.path.join(output_dir, REPORT), data_lab.audiences_report(rows, frame))
    log.info("ingested %d of %d audience rows", len(frame), rows)


@task
def ingest_matching(output_dir, audiences_db_path, matching_csv_path):
    """Writes the table matching, the publisher's rows whose matching id occurs in the
    advertiser's audiences (every analysis reaches the publisher's users through those), and the
    table publisher_users, every user of the publisher once (the users an exclusion targeting
    audience is taken from)."""
    _, frame = _ingest(matching_csv_path, "matching")
    with db.connect(audiences_db_path) as connection:
        known = db.query(connection, sql.MATCHING_IDS)["matching_id"]
    matched = frame[frame["matching_id"].isin(known)]
    path = os.path.join(output_dir, MATCHING_DB)
    db.write_table(path, "matching", matched)
    db.write_table(path, "publisher_users", frame[["user_id"]].drop_duplicates().sort_values("user_id"))
    log.info("kept %d of %d matching rows", len(matched), len(frame))


@task
def ingest_segments(output_dir, csv_path):
    db.write_table(os.path.join(output_dir, SEGMENTS_DB), "segments", _ingest(csv_path, "segments")[1])


@task
def ingest_demographics(output_dir, csv_path):
    db.write_table(os.path.join(output_dir, DEMOGRAPHICS_DB), "demographics", _ingest(csv_path, "demographics")[1])


@task
def ingest_embeddings(output_dir, csv_path):
    db.write_table(os.path.join(output_dir, EMBEDDINGS_DB), "embeddings", _ingest(csv_path, "embeddings")[1])
