import os
import json
import tarfile
import sys
import pathlib

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open("/input/zt_media_dav.tar.gz", "r:*")
tar.extractall("/tmp/zt-media-dav")
tar.close()
sys.path.append("/tmp/zt-media-dav")

import zt_media_dav
from zantrel_util.error import catch_safe_error
from zantrel_util.spark import spark_session

CONFIG_PATH = os.environ.get("PDS_CONFIG_PATH", "/input/datalab_config.json")
RESULT_PATH = os.environ.get("PDS_RESULT_PATH", "/output/statistics.json")

if __name__ == "__main__":
    with catch_safe_error():
        config = zt_media_dav.data_lab.Config.load(CONFIG_PATH)
        datasets = [config.dataset_users, config.dataset_embeddings, config.dataset_demographics,
                    config.dataset_segments]
        input_files = [dataset.get("path") for dataset in datasets if dataset]
        input_files = [path for path in input_files if path is not None]
        with spark_session("/scratch", "DataLab", input_files=input_files) as ss:
            result = zt_media_dav.data_lab.compute_statistics("/output", ss, config)
            with open(RESULT_PATH, "w") as f:
                f.write(json.dumps(result))
