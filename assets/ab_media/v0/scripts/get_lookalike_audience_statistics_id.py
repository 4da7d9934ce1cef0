import tarfile
import sys
import pathlib

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open(f"/input/zt_media_dav.tar.gz")
tar.extractall(f"/tmp/zt-media-dav")
tar.close()
sys.path.append(f"/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

CONFIG_PATH = "/input/config.json"
SCORE_USERS_DIR = "/input/score_users"

if __name__ == "__main__":
    with catch_safe_error():
        config = zt.load_config(CONFIG_PATH)
        zt.get_lookalike_audience_statistics(
            scored_users_dir=SCORE_USERS_DIR,
            output_dir="/output",
        )
