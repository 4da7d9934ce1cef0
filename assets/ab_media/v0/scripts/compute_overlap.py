# The overlap between the advertiser's audiences and the publisher's users.
#
# Output files:
# - /output/overlap.parquet
# - /output/overlap.metadata.json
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

if __name__ == "__main__":
    with catch_safe_error():
        with zt.spark_session(input_files=[
            "/input/ingest_audiences/audiences.parquet",
            "/input/ingest_matching/matching.parquet",
        ]) as ss:
            zt.overlap_basic(
                audiences_path="/input/ingest_audiences/audiences.parquet",
                matching_path="/input/ingest_matching/matching.parquet",
                output_dir="/output",
                temp_dir="/scratch",
                add_noise=True,
                ss=ss,
            )
