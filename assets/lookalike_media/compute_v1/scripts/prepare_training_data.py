import os
import sys
import tarfile

os.makedirs("/tmp/zt-media-dav", exist_ok=True)
tar = tarfile.open("/input/zt_media_dav.tar.gz")
tar.extractall("/tmp/zt-media-dav")
tar.close()
sys.path.append("/tmp/zt-media-dav")

import zt_media_dav  # noqa: E402
from zantrel_util.error import catch_safe_error  # noqa: E402

CONFIG_PATH = "/input/lm_dav_config.json"


with catch_safe_error():
    zt_media_dav.init_from_path(CONFIG_PATH)
    db_path = "/output/db.db"
    embeddings_file = "/input/ingest_embeddings/embeddings.db"
    demographics_file = "/input/ingest_demographics/demographics.db"
    zt_media_dav.prepare_training_data(
        db_path=db_path,
        output_dir="/output",
        relevant_users_path="/input/compute_relevant_users/relevant_users.db",
        segments_file="/input/ingest_segments/segments.db",
        matching_db_path="/input/ingest_matching/matching.db",
        embeddings_file=embeddings_file if os.path.exists(embeddings_file) else None,
        demographics_file=demographics_file if os.path.exists(demographics_file) else None,
        merged_db_path="/input/overlap_basic/overlap.db",
    )
    if os.path.exists(db_path):
        os.remove(db_path)
