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
    zt_media_dav.ingest_audiences(
        output_dir="/output",
        csv_path="/input/audiences/dataset.csv",
    )
