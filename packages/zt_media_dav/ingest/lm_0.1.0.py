"""Ingestion of the uploaded tables into the SQLite databases that the other nodes read.

Uploaded tables are CSV files without a header row, their cells read as text:
- audiences, the advertiser's (as validated by the room): matching_id, audience_type;
- matching, the publisher's: user_id, matching_id (a user may have several matching ids);
- segments: user_id, segment (a user has one row per segment; an empty segment is kept as NULL);
- demographics: user_id, age, gender (the age a text, such as the bucket "25-34");
- embeddings: user_id, scope (which may be empty), then one number per dimension, as many as the
  data lab produced, each of which may be empty; the data lab keys them by user and scope.
"""
import logging
import os

import pandas as pd

from . import db
from .error import MediaDavError

log = logging.getLogger(__name__)

AUDIENCES_DB = "audiences.db"
MATCHING_DB = "matching.db"
SEGMENTS_DB = "segments.db"
DEMOGRAPHICS_DB = "demographics.db"
EMBEDDINGS_DB = "embeddings.db"
# What the audiences owner reads about the ingestion of their table (the room's report node).
REPORT = "report.json"


def read_csv(path, table, columns=None):
    """The table TABLE at PATH. COLUMNS names its columns and fixes their number; without it the
    number is free and the columns keep their positions as names. An empty file is an empty
    table."""
    try:
        frame = pd.read_csv(path, header=None, dtype=str, keep_default_na=False, na_values=[""])
    except pd.errors.EmptyDataError:
        frame = pd.DataFrame(columns=range(len(columns or ())), dtype=str)
    except pd.errors.ParserError:
        raise MediaDavError.from_safe(f"The {table} table is not a CSV table with one number of columns")
    if columns is not None:
        if frame.shape[1] != len(columns):
            raise MediaDavError.from_safe(f"The {table} table does not have {len(columns)} columns")
        frame.columns = columns
    return frame


def ingest_segments(output_dir, csv_path):
    frame = read_csv(csv_path, "segments", ["user_id", "segment"])
    frame = frame[frame["user_id"].notna()].drop_duplicates()
    db.write_table(os.path.join(output_dir, SEGMENTS_DB), "segments", frame)


def ingest_demographics(output_dir, csv_path):
    """One row per user (the first one given), the age as given."""
    frame = read_csv(csv_path, "demographics", ["user_id", "age", "gender"])
    frame = frame[frame["user_id"].notna()].drop_duplicates("user_id")
    db.write_table(os.path.join(output_dir, DEMOGRAPHICS_DB), "demographics", frame)


def ingest_embeddings(output_dir, csv_path):
    """One row per user (the first one given, whatever its scope), the dimensions as columns
    embedding_0, ..., an empty value missing."""
    frame = read_csv(csv_path, "embeddings")
    if frame.shape[1] < 3:
        raise MediaDavError.from_safe("The embeddings table has no embedding columns")
    frame.columns = ["user_id", "scope"] + [f"embedding_{i}" for i in range(frame.shape[1] - 2)]
    frame = frame[frame["user_id"].notna()].drop_duplicates("user_id")
    given = frame.iloc[:, 2:]
    values = given.apply(pd.to_numeric, errors="coerce")
    if (values.isna() & given.notna()).to_numpy().any():
        raise MediaDavError.from_safe("The embeddings table holds a value that is not a number")
    db.write_table(os.path.join(output_dir, EMBEDDINGS_DB), "embeddings", pd.concat([frame["user_id"], values], axis=1))


def _audiences(csv_path):
    frame = read_csv(csv_path, "audiences", ["matching_id", "audience_type"])
    return frame, frame.dropna().drop_duplicates()


def _matched(matching_csv_path, matching_ids):
    """The publisher's rows whose matching id occurs in the advertiser's audiences: every analysis
    reaches the publisher's users through those."""
    frame = read_csv(matching_csv_path, "matching", ["user_id", "matching_id"]).dropna().drop_duplicates()
    matched = frame[frame["matching_id"].isin(matching_ids)]
    log.info("kept %d of %d matching rows", len(matched), len(frame))
    return matched


def ingest_matching_info(output_dir, audiences_csv_path, matching_csv_path):
    """One database "matching.db" with the advertiser's audiences (table audiences) and the
    publisher's matching rows that can match them (table matching)."""
    _, audiences = _audiences(audiences_csv_path)
    path = os.path.join(output_dir, MATCHING_DB)
    db.write_table(path, "audiences", audiences)
    db.write_table(path, "matching", _matched(matching_csv_path, audiences["matching_id"]))
