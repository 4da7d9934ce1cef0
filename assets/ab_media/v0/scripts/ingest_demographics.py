# Ingest the publisher's demographics, when published.
#
# Output files:
# - /output/demographics.parquet
import os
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

DEMOGRAPHICS_PATH = "/input/demographics"
CONFIG_PATH = "/input/config.json"


if __name__ == "__main__":
    with catch_safe_error():
        zt.load_config(CONFIG_PATH)
        if os.path.exists(DEMOGRAPHICS_PATH) and os.path.getsize(DEMOGRAPHICS_PATH) > 0:
            with zt.spark_session(input_files=[DEMOGRAPHICS_PATH]) as ss:
                zt.ingest_demographics(
                    output_dir="/output",
                    csv_path=DEMOGRAPHICS_PATH,
                    ss=ss,
                    temp_dir="/scratch",
                )
