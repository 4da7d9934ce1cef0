# The insights: how the advertiser's audiences differ from all matched users in segments and
# demographics.
#
# Output files:
# - /output/insights.json
import tarfile
import sys
import os
import pathlib
import json

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open("/input/zt_media_dav.tar.gz")
tar.extractall("/tmp/zt-media-dav")
tar.close()
sys.path.append("/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

TEMP_DIR = "/scratch"
OUTPUT_DIR = "/output"
CONFIG_PATH = "/input/config.json"
SEGMENTS_PATH = "/input/ingest_segments/segments.parquet"


if __name__ == "__main__":
    with catch_safe_error():
        cfg = zt.load_config(CONFIG_PATH)
        demographics_path = "/input/ingest_demographics/demographics.parquet"
        use_demographics = os.path.exists(demographics_path)
        if not os.path.exists(SEGMENTS_PATH):
            raise zt.MediaDavError.from_safe("Computation of data insights requires segments information")
        input_files = [path for path in [SEGMENTS_PATH, demographics_path] if os.path.exists(path)]
        with zt.spark_session(input_files=input_files) as ss:
            zt.compute_data_insights(
                output_dir=OUTPUT_DIR,
                ss=ss,
                overlap_path="/input/compute_overlap/overlap.parquet",
                matching_path="/input/ingest_matching/matching.parquet",
                segments_path=SEGMENTS_PATH,
                relevant_users_path="/input/compute_relevant_users/relevant_users.parquet",
                demographics_path=demographics_path if use_demographics else None,
                round_floats_to=zt.ROUND_FLOATS_TO,
                audience_rounding_factor=zt.rounding.AUDIENCE_ROUNDING,
                segment_rounding_factor=zt.rounding.SEGMENT_ROUNDING,
                add_noise=True,
                drop_na_segments=True,
                store_results_as_csv=False,
                hide_absolute_values_from_insights=cfg.enable_hide_absolute_audience_sizes,
            )
