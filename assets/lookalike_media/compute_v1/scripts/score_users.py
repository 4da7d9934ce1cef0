import json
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
    with open(CONFIG_PATH) as f:
        config = json.load(f)
    zt_media_dav.init_from_config(config)
    model_evaluation = config.get("modelEvaluation")
    zt_media_dav.score_users(
        output_dir="/output",
        training_data_dir_path="/input/prepare_training_data",
        model_evaluation_config=zt_media_dav.ModelEvaluationConfig.with_stringified_types(
            model_evaluation["preScopeMerge"],
            model_evaluation["postScopeMerge"],
        )
        if model_evaluation is not None
        else None,
    )
