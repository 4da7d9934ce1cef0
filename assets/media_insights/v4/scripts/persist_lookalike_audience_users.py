# For each defined (audience, reach) tuple, create a separate list of users based on
# all the scored users of the publisher's dataset.
#
# Output files:
# - /output/activated_audience_users.json
#   {"activated_audiences": [{"audience_type": ..., "reach": ..., "users_file": "users_001.csv"}, ...]}
# - /output/users_001.csv, /output/users_002.csv, ...: one user id per line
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
from zantrel_util.spark import spark_session

CONFIG_PATH = "/input/lm_dav_config.json"


if __name__ == '__main__':
    with catch_safe_error():
        zt.load_config(CONFIG_PATH)
        with spark_session("/scratch", name="MDCR") as ss:
            zt.create_activated_audiences(
                output_dir="/output",
                scored_users_dir="/input/score_users",
                activated_audiences_path="/input/activated_audiences.json",
                ss=ss,
            )
