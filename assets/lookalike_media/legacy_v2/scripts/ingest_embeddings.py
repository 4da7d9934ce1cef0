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
    # The embeddings are not validated in this room: the data lab that produced them
    # validated them.
    csv_path = "/input/embeddings"
    if os.path.exists(csv_path) and os.path.getsize(csv_path) > 0:
        zt_media_dav.ingest_embeddings(
            output_dir="/output",
            csv_path=csv_path,
        )
