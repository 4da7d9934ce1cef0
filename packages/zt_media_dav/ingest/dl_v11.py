"""Ingestion of the publisher's embeddings into the Parquet dataset that lookalike scoring reads.

The embeddings come from a data lab, which has validated them: a Parquet dataset with the columns
user_id, scope and one number column per embedding dimension ("e0", "e1", ...). Each user keeps
one row per scope; rows without a user id are dropped.
"""
from . import utils
from .error import MediaDavError
from .logger import get_logger
from .timing import task, timed

EMBEDDINGS = "embeddings.parquet"


def clean_embeddings(frame):
    if list(frame.columns[:2]) != ["user_id", "scope"] or frame.shape[1] < 3:
        raise MediaDavError.from_safe("The embeddings dataset has no columns user_id, scope and embeddings")
    frame = frame[frame["user_id"].notna()]
    return frame.drop_duplicates(["user_id", "scope"])


@task
def ingest_embeddings(output_dir, path, ss, temp_dir):
    with timed("read"):
        frame = clean_embeddings(utils.read_table(ss, path))
    utils.write_table(ss, frame, output_dir, EMBEDDINGS, temp_dir)
    get_logger().info("ingested embeddings of %d users", frame["user_id"].nunique())
