# The segments and demographic attributes that rule-based audiences may filter on.
#
# Output files:
# - /output/data_attributes.json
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

SEGMENTS_PATH = "/input/ingest_segments/segments.parquet"
DEMOGRAPHICS_PATH = "/input/ingest_demographics/demographics.parquet"


if __name__ == "__main__":
    with catch_safe_error():
        input_files = [path for path in [SEGMENTS_PATH, DEMOGRAPHICS_PATH] if os.path.exists(path)]
        with zt.spark_session(input_files=input_files) as ss:
            zt.get_data_attributes(
                ss=ss,
                demographics_path=DEMOGRAPHICS_PATH,
                segments_path=SEGMENTS_PATH,
                output_dir="/output",
            )
