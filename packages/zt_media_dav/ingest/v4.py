"""Ingestion of the published tables into the Parquet datasets that the other nodes read. The
tables' forms and the rules by which they are taken in are those of `data_lab`."""
import logging
import os

from . import data_lab, utils
from .error import MediaDavError
from .helper import write_json
from .timing import task, timed

log = logging.getLogger(__name__)

AUDIENCES = "audiences.parquet"
MATCHING = "matching.parquet"
SEGMENTS = "segments.parquet"
DEMOGRAPHICS = "demographics.parquet"
EMBEDDINGS = "embeddings.parquet"
# What the audiences owner reads about the ingestion of their table (the room's report node).
REPORT = "report.json"


def _ingest_csv(ss, output_dir, temp_dir, csv_path, table, name):
    with timed("read"):
        frame = data_lab.clean(utils.read_csv(ss, csv_path, table), table)
    utils.write_table(ss, frame, output_dir, name, temp_dir)
    return frame


@task
def ingest_audiences(output_dir, path, ss, temp_dir):
    """Takes in the advertiser's audiences as the room validated them: a Parquet dataset with the
    columns matching_id and audience_type."""
    with timed("read"):
        frame = utils.read_table(ss, path)
    columns = data_lab.COLUMNS["audiences"]
    if list(frame.columns) != columns:
        raise MediaDavError.from_safe("The validated audiences table does not have the columns "
                                      + ", ".join(columns))
    ingested = data_lab.clean(frame, "audiences")
    utils.write_table(ss, ingested, output_dir, AUDIENCES, temp_dir)
    write_json(os.path.join(output_dir, REPORT), data_lab.audiences_report(len(frame), ingested))
    log.info("ingested %d of %d audience rows", len(ingested), len(frame))


@task
def ingest_matching(output_dir, csv_path, ss, temp_dir):
    """Takes in every row of the publisher's matching table: the advertiser's audiences are
    matched against it where they are used, and exclusion targeting audiences are taken from all
    of its users."""
    frame = _ingest_csv(ss, output_dir, temp_dir, csv_path, "matching", MATCHING)
    log.info("ingested %d matching rows", len(frame))


@task
def ingest_segments(output_dir, csv_path, ss, temp_dir):
    _ingest_csv(ss, output_dir, temp_dir, csv_path, "segments", SEGMENTS)


@task
def ingest_demographics(output_dir, csv_path, ss, temp_dir):
    _ingest_csv(ss, output_dir, temp_dir, csv_path, "demographics", DEMOGRAPHICS)


@task
def ingest_embeddings(output_dir, csv_path, ss, temp_dir):
    _ingest_csv(ss, output_dir, temp_dir, csv_path, "embeddings", EMBEDDINGS)
