import tarfile
import sys
import os
import json
import pathlib

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open(f"/input/zt_media_dav.tar.gz")
tar.extractall(f"/tmp/zt-media-dav")
tar.close()
sys.path.append(f"/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error
from zantrel_util.spark import spark_session

OUTPUT_DIR = "/output"
CONFIG_PATH = "/input/lm_dav_config.json"
SEGMENTS_PATH = "/input/ingest_segments/segments.parquet"

ROUND_FLOATS_TO = 3
MIN_POSTMATCH_POSTROUND_SEGMENT_SIZE = 50
MIN_OVERLAP_SIZE_IN_STATISTICS = 150


if __name__ == '__main__':
    with catch_safe_error():
        cfg = zt.load_config(CONFIG_PATH)
        demographics_dataset_path = "/input/ingest_demographics/demographics.parquet"
        use_demographics = os.path.exists(demographics_dataset_path)
        has_segments = os.path.exists(SEGMENTS_PATH)
        if not has_segments:
            raise zt.MediaDavError.from_safe("Computation of data insights requires segments information")
        with spark_session(
                "/scratch",
                name="MDCR",
                config=zt.utils.get_spark_config([
                    SEGMENTS_PATH
                ]),
        ) as ss:
            zt.compute_data_insights(
                output_dir=OUTPUT_DIR,
                ss=ss,
                overlap_path="/input/overlap_basic/overlap.parquet",
                audiences_path="/input/ingest_audiences/audiences.parquet",
                matching_path="/input/ingest_matching/matching.parquet",
                segments_path=SEGMENTS_PATH,
                relevant_users_path="/input/compute_relevant_users/relevant_users.parquet",
                demographics_path=demographics_dataset_path if use_demographics else None,
                round_floats_to=ROUND_FLOATS_TO,
                min_postmatch_postround_segment_size=MIN_POSTMATCH_POSTROUND_SEGMENT_SIZE,
                min_overlap_size_in_statistics=MIN_OVERLAP_SIZE_IN_STATISTICS,
                add_noise=True,
                drop_na_segments=True,
                store_results_as_csv=False,
                hide_absolute_values_from_insights=cfg.hide_absolute_values_from_insights,
            )
