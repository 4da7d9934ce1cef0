# Statistics of the lookalike model that scored the publisher's users.
#
# Output files:
# - /output/lookalike_audience_statistics.json
import tarfile
import sys
import pathlib

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open("/input/zt_media_dav.tar.gz")
tar.extractall("/tmp/zt-media-dav")
tar.close()
sys.path.append("/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

CONFIG_PATH = "/input/config.json"
SCORE_USERS_DIR = "/input/score_users"


if __name__ == "__main__":
    with catch_safe_error():
        zt.load_config(CONFIG_PATH)
        zt.get_lookalike_audience_statistics(
            scored_users_dir=SCORE_USERS_DIR,
            output_dir="/output",
        )
