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
    zt_media_dav.compute_audience_sizes(
        scored_users_dir="/input/score_users",
        output_dir="/output",
    )
