import os
import sys
import tarfile

PACKAGE = "zt_media_dav-0.1.0"
tar = tarfile.open(f"/input/{PACKAGE}.tar.gz")
tar.extractall("/tmp")
tar.close()
sys.path.append(f"/tmp/{PACKAGE}")

import zt_media_dav  # noqa: E402
from zantrel_util.error import catch_safe_error  # noqa: E402


with catch_safe_error():
    csv_path = "/input/demographics"
    if os.path.exists(csv_path) and os.path.getsize(csv_path) > 0:
        zt_media_dav.ingest_demographics(
            output_dir="/output",
            csv_path=csv_path,
        )
