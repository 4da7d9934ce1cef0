import tarfile
import sys
import os
import pathlib

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open(f"/input/zt_media_dav.tar.gz")
tar.extractall(f"/tmp/zt-media-dav")
tar.close()
sys.path.append(f"/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

DB_PATH = "/output/db.db"
DEMOGRAPHICS_DATASET_PATH = "/input/ingest_demographics/demographics.db"
EMBEDDINGS_DATASET_PATH = "/input/ingest_embeddings/embeddings.db"
CONFIG_PATH = "/input/lm_dav_config.json"


if __name__ == '__main__':
    use_demographics = os.path.exists(DEMOGRAPHICS_DATASET_PATH)
    use_embeddings = os.path.exists(EMBEDDINGS_DATASET_PATH)
    with catch_safe_error():
        zt.load_config(CONFIG_PATH)
        zt.prepare_training_data(
            db_path=DB_PATH,
            output_dir="/output",
            relevant_users_path="/input/compute_relevant_users/relevant_users.db",
            segments_file="/input/ingest_segments/segments.db",
            matching_db_path="/input/ingest_matching/matching.db",
            embeddings_file=EMBEDDINGS_DATASET_PATH if use_embeddings else None,
            demographics_file=DEMOGRAPHICS_DATASET_PATH if use_demographics else None,
            merged_db_path="/input/overlap_basic/overlap.db",
        )
    # The working database is not part of the result.
    if os.path.exists(DB_PATH):
        os.remove(DB_PATH)
