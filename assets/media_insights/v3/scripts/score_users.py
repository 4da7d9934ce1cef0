import tarfile
import sys
import os
import json
import pathlib

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open(f"/input/zt_media_dav.tar.gz")
tar.extractall(f"/tmp/zt-media-dav")
tar.close()
sys.path.append(f"/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

CONFIG_PATH = "/input/lm_dav_config.json"


if __name__ == '__main__':
    with catch_safe_error():
        config = zt.load_config(CONFIG_PATH)
        zt.score_users(
            output_dir="/output",
            training_data_dir_path="/input/prepare_training_data",
            model_evaluation_config=config.model_evaluation,
            model_types=[zt.ModelType.XGB],
            store_scored_users=True,
        )
