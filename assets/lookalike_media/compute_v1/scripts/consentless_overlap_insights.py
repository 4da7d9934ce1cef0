import os
import sys
import tarfile

os.makedirs("/tmp/zt-media-dav", exist_ok=True)
tar = tarfile.open("/input/zt_media_dav.tar.gz")
tar.extractall("/tmp/zt-media-dav")
tar.close()
sys.path.append("/tmp/zt-media-dav")

import zt_media_dav  # noqa: E402
from zantrel_util.error import catch_safe_error  # noqa: E402

CONFIG_PATH = "/input/lm_dav_config.json"

ROUND_FLOATS_TO = 3
ROUND_COUNTS_TO = 100
MIN_POSTMATCH_POSTROUND_SEGMENT_SIZE = 100
MIN_OVERLAP_SIZE_IN_STATISTICS = 150


with catch_safe_error():
    zt_media_dav.init_from_path(CONFIG_PATH)
    db_path = "/output/db.db"
    output_dir = "/output"
    demographics_path = "/input/ingest_demographics/demographics.db"
    matching_path = "/input/ingest_matching/matching.db"
    zt_media_dav.prepare_advertiser_data(
        db_path=db_path,
        output_dir=output_dir,
        audiences_path="/input/ingest_audiences/audiences.db",
    )
    zt_media_dav.compute_data_insights(
        db_path=db_path,
        output_dir=output_dir,
        matching_path=matching_path,
        segments_path="/input/ingest_segments/segments.db",
        relevant_users_path="/input/compute_relevant_users/relevant_users.db",
        demographics_path=demographics_path if os.path.exists(demographics_path) else None,
        round_counts_to=ROUND_COUNTS_TO,
        round_floats_to=ROUND_FLOATS_TO,
        min_postmatch_postround_segment_size=MIN_POSTMATCH_POSTROUND_SEGMENT_SIZE,
        min_overlap_size_in_statistics=MIN_OVERLAP_SIZE_IN_STATISTICS,
        drop_na_segments=True,
        store_results_as_csv=False,
    )
    if os.path.exists(db_path):
        os.remove(db_path)
