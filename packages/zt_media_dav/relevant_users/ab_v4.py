"""The publisher users an analysis may describe or score: users of the matching table that the
publisher describes, by segments or embeddings, when it publishes either."""
import pandas as pd

from . import utils
from .timing import task

RELEVANT_USERS = "relevant_users.parquet"


@task
def compute_relevant_users(temp_dir, output_dir, matching_path, segments_path, embeddings_path, ss):
    """Writes the dataset "relevant_users.parquet" (user_id), sorted."""
    users = set(utils.read_table(ss, matching_path)["user_id"].dropna())
    described = [set(utils.read_table(ss, path)["user_id"].dropna())
                 for path in (segments_path, embeddings_path) if path is not None]
    if described:
        users &= set().union(*described)
    utils.write_table(ss, pd.DataFrame({"user_id": sorted(users)}, dtype=object), output_dir, RELEVANT_USERS, temp_dir)
