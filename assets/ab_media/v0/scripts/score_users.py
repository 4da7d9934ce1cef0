# Score the publisher's users by their likeness to the users of the requested seed audience.
#
# Output files:
# - /output/*.parquet: the scored users
# - /output/model_statistics.json
import tarfile
import sys
import os
import pathlib

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open("/input/zt_media_dav.tar.gz")
tar.extractall("/tmp/zt-media-dav")
tar.close()
sys.path.append("/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

TRAINING_DATA_DIR = "/input/prepare_user_data"
TRAINING_DATA_PATH = os.path.join(TRAINING_DATA_DIR, "training_data.json")
CONFIG_PATH = "/input/config.json"
AUDIENCE_USER_LIST_PATH = "/input/create_audience_user_list/users.parquet"


if __name__ == "__main__":
    with catch_safe_error():
        config = zt.load_config(CONFIG_PATH)
        with zt.spark_session(input_files=[TRAINING_DATA_PATH]) as ss:
            zt.score_users(
                output_dir="/output",
                ss=ss,
                seed_audience_path=AUDIENCE_USER_LIST_PATH,
                training_data_dir_path=TRAINING_DATA_DIR,
                model_evaluation_config=config.model_evaluation,
                model_types=[zt.ModelType.XGB],
                store_scored_users=True,
            )
