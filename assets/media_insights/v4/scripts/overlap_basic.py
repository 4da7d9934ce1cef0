# Compute overlap between publisher and advertiser users.
#
# Output files:
# - /output/overlap.parquet
# - /output/overlap.json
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

MIN_OVERLAP_SIZE_IN_STATISTICS = 150


if __name__ == '__main__':
    with catch_safe_error():
        cfg = zt.load_config("/input/lm_dav_config.json")
        with spark_session(
                "/scratch",
                name="MDCR",
                config=zt.utils.get_spark_config([
                    "/input/ingest_audiences/audiences.parquet",
                    "/input/ingest_matching/matching.parquet",
                ]),
        ) as ss:
            zt.overlap_basic(
                audiences_path="/input/ingest_audiences/audiences.parquet",
                matching_path="/input/ingest_matching/matching.parquet",
                output_dir="/output",
                temp_dir="/scratch",
                min_overlap_size_in_statistics=MIN_OVERLAP_SIZE_IN_STATISTICS,
                add_noise=True,
                ss=ss,
                hide_absolute_values_from_insights=cfg.hide_absolute_values_from_insights,
            )