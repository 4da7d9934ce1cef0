import tarfile
import sys
import os
import pathlib

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open(f"/input/zt_media_dav.tar.gz")
tar.extractall(f"/tmp/zt-media-dav")
tar.close()
sys.path.append(f"/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

TRAINING_DATA_DIR = "/input/prepare_user_data"
TRAINING_DATA_PATH = os.path.join(TRAINING_DATA_DIR, "training_data.parquet")
OVERLAP_DIR = "/input/compute_overlap"

if __name__ == '__main__':
    with catch_safe_error():
        with zt.spark_session() as ss:
            zt.score_users_for_model_evaluation(
                output_dir="/output",
                ss=ss,
                overlap_dir=OVERLAP_DIR,
                training_data_dir_path=TRAINING_DATA_DIR,
                model_evaluation_config=zt.ModelEvaluationConfig(post_scope_merge=[zt.ModelEvaluationRocCurve()]),
                model_types=[zt.ModelType.XGB, zt.ModelType.LOGIT, zt.ModelType.KNN, zt.ModelType.HOWSO],
            )
