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
MIN_POSTMATCH_POSTROUND_SEGMENT_SIZE = 100
MIN_OVERLAP_SIZE_IN_STATISTICS = 150


with catch_safe_error():
    zt_media_dav.init_from_path(CONFIG_PATH)
    db_path = "/output/db.db"
    output_dir = "/output"
    demographics_path = "/input/ingest_demographics/demographics.db"
    created_audiences_dir = "/input/create_activated_audiences"
    zt_media_dav.prepare_advertiser_data_for_created_audiences(
        db_path=db_path,
        output_dir=output_dir,
        created_audiences_dir=created_audiences_dir,
        created_audiences_config_path=os.path.join(created_audiences_dir, "activated_audience_users.json"),
    )
    zt_media_dav.compute_data_insights(
        db_path=db_path,
        output_dir=output_dir,
        segments_path="/input/ingest_segments/segments.db",
        relevant_users_path="/input/compute_relevant_users/relevant_users.db",
        demographics_path=demographics_path if os.path.exists(demographics_path) else None,
        round_floats_to=ROUND_FLOATS_TO,
        min_postmatch_postround_segment_size=MIN_POSTMATCH_POSTROUND_SEGMENT_SIZE,
        min_overlap_size_in_statistics=MIN_OVERLAP_SIZE_IN_STATISTICS,
        drop_na_segments=True,
        store_results_as_csv=False,
        add_noise=True,
    )
    if os.path.exists(db_path):
        os.remove(db_path)
