import os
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

DEMOGRAPHICS_PATH = "/input/demographics"
CONFIG_PATH = "/input/lm_dav_config.json"


if __name__ == '__main__':
    with catch_safe_error():
        zt.load_config(CONFIG_PATH)
        if os.path.exists(DEMOGRAPHICS_PATH) and os.path.getsize(DEMOGRAPHICS_PATH) > 0:
            with spark_session(
                    "/scratch",
                    name="MDCR",
                    config=zt.utils.get_spark_config([
                        DEMOGRAPHICS_PATH
                    ]),
            ) as ss:
                zt.ingest_demographics(
                    output_dir="/output",
                    csv_path=DEMOGRAPHICS_PATH,
                    ss=ss,
                    temp_dir="/scratch",
                )
