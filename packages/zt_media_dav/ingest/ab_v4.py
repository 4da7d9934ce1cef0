"""The embeddings of the publisher's users, which the room takes in without a validation node:
the data lab checked them, and their number of columns is the data lab's."""
from . import data_lab, utils
from .timing import task

EMBEDDINGS = "embeddings.parquet"


@task
def ingest_embeddings(output_dir, csv_path, ss, temp_dir):
    """Writes the published CSV table at CSV_PATH as the dataset "embeddings.parquet" (user_id,
    embedding_0, embedding_1, ...), one row per user, every embedding value a number."""
    frame = data_lab.clean(utils.read_csv(ss, csv_path, "embeddings"), "embeddings")
    utils.write_table(ss, frame.reset_index(drop=True), output_dir, EMBEDDINGS, temp_dir)
