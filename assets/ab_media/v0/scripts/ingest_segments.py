# Ingest the publisher's segments, when published.
#
# Output files:
# - /output/segments.parquet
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

SEGMENTS_PATH = "/input/segments"
CONFIG_PATH = "/input/config.json"


if __name__ == "__main__":
    with catch_safe_error():
        if os.path.exists(SEGMENTS_PATH) and os.path.getsize(SEGMENTS_PATH) > 0:
            zt.load_config(CONFIG_PATH)
            with zt.spark_session(input_files=[SEGMENTS_PATH]) as ss:
                zt.ingest_segments(
                    output_dir="/output",
                    csv_path=SEGMENTS_PATH,
                    ss=ss,
                    temp_dir="/scratch",
                )
