# Ingest the advertiser's validated audiences.
#
# Output files:
# - /output/audiences.parquet
# - /output/report.json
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

CONFIG_PATH = "/input/config.json"


if __name__ == "__main__":
    with catch_safe_error():
        zt.load_config(CONFIG_PATH)
        path = "/input/audiences/dataset.parquet"
        with zt.spark_session(input_files=[path]) as ss:
            zt.ingest_audiences(
                output_dir="/output",
                path=path,
                ss=ss,
                temp_dir="/scratch",
            )
