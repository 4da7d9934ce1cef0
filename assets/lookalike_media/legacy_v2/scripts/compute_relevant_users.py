import os
import sys
import tarfile

PACKAGE = "zt_media_dav-0.3.0"
tar = tarfile.open(f"/input/{PACKAGE}.tar.gz")
tar.extractall("/tmp")
tar.close()
sys.path.append(f"/tmp/{PACKAGE}")

import zt_media_dav  # noqa: E402
from zantrel_util.error import catch_safe_error  # noqa: E402


with catch_safe_error():
    embeddings_path = "/input/ingest_embeddings/embeddings.db"
    zt_media_dav.compute_relevant_users(
        db_path="/output/relevant_users.db",
        output_dir="/output",
        segments_path="/input/ingest_segments/segments.db",
        embeddings_path=embeddings_path if os.path.exists(embeddings_path) else None,
    )
