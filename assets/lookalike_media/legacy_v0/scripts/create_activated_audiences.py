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
    zt_media_dav.create_activated_audiences(
        output_dir="/output",
        scored_users_dir="/input/score_users",
        activated_audiences_path="/input/activated_audiences.json",
    )
