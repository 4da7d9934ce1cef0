# Ingest the publisher's matching table. It runs after the audiences' ingestion, which it
# mounts without reading.
#
# Output files:
# - /output/matching.parquet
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
        with zt.spark_session(input_files=["/input/matching"]) as ss:
            zt.ingest_matching(
                output_dir="/output",
                csv_path="/input/matching",
                ss=ss,
                temp_dir="/scratch",
            )
