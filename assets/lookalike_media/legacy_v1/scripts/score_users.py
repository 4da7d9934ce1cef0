import os
import sys
import tarfile

PACKAGE = "zt_media_dav-0.2.0"
tar = tarfile.open(f"/input/{PACKAGE}.tar.gz")
tar.extractall("/tmp")
tar.close()
sys.path.append(f"/tmp/{PACKAGE}")

import zt_media_dav  # noqa: E402
from zantrel_util.error import catch_safe_error  # noqa: E402


with catch_safe_error():
    db_path = "/output/db.db"
    embeddings_path = "/input/ingest_embeddings/embeddings.db"
    demographics_path = "/input/ingest_demographics/demographics.db"
    zt_media_dav.score_users(
        db_path,
        output_dir="/output",
        relevant_users_path="/input/compute_relevant_users/relevant_users.db",
        segments_path="/input/ingest_segments/segments.db",
        matching_db_path="/input/ingest_matching_info/matching.db",
        embeddings_path=embeddings_path if os.path.exists(embeddings_path) else None,
        demographics_path=demographics_path if os.path.exists(demographics_path) else None,
        merged_db_path="/input/overlap_basic/overlap.db",
    )
    if os.path.exists(db_path):
        os.remove(db_path)
