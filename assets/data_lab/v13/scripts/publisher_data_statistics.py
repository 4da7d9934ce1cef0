import os
import json
import tarfile
import sys
import pathlib
import logging

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open("/input/zt_media_dav.tar.gz", "r:*")
tar.extractall("/tmp/zt-media-dav")
tar.close()
sys.path.append("/tmp/zt-media-dav")

pathlib.Path("/tmp/zt-media-dav-api").mkdir(parents=True, exist_ok=True)
tar = tarfile.open("/input/zt_media_dav_api.tar.gz", "r:*")
tar.extractall("/tmp/zt-media-dav-api")
tar.close()
sys.path.append("/tmp/zt-media-dav-api")

import zt_media_dav
from zantrel_util.error import catch_safe_error

CONFIG_PATH = os.environ.get("PDS_CONFIG_PATH", "/input/datalab_config.json")
RESULT_PATH = os.environ.get("PDS_RESULT_PATH", "/output/statistics.json")

if __name__ == "__main__":
    with catch_safe_error():
        logging.getLogger("zt-media-dav").setLevel(logging.DEBUG)
        config = zt_media_dav.data_lab.Config.load(CONFIG_PATH)
        with zt_media_dav.spark_session() as ss:
            result = zt_media_dav.data_lab.compute_statistics("/output", ss, config)
            with open(RESULT_PATH, "w") as f:
                f.write(json.dumps(result))
