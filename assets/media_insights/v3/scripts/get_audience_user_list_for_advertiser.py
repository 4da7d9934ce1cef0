# Download the list of users for one of the generated audiences.
# This computation is only added on demand, and is meant to be executed by the advertiser only.
#
# Output files:
# - /output/audience_users.csv: one user id per line
import os
import json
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

CONFIG_PATH = "/input/lm_dav_config.json"
# The advertiser's view of the activated audiences, which also holds the retargeting and
# exclusion targeting audiences before the advertiser published any "activated_audiences.json".
ACTIVATED_AUDIENCES_PATH = "/input/get_audiences_for_advertiser/activated_audiences.json"
REQUESTED_AUDIENCE_PATH = "/input/requested_audience.json"
# Where the lists of the lookalike audiences' users are read.
LAL_AUDIENCE_USERS_DIR = "/input/persist_lookalike_audience_users"
LAL_AUDIENCE_USERS_CONFIG_PATH = os.path.join(LAL_AUDIENCE_USERS_DIR, "activated_audience_users.json")
# Where the users of the retargeting and exclusion targeting audiences come from.
OVERLAP_DB_PATH = "/input/overlap_basic/overlap.db"
MATCHING_DB_PATH = "/input/ingest_matching/matching.db"
OUTPUT_CSV_PATH = "/output/audience_users.csv"


if __name__ == '__main__':
    with catch_safe_error():
        zt.load_config(CONFIG_PATH)
        with open(REQUESTED_AUDIENCE_PATH) as f:
            requested_audience = zt.RequestedAudience(**json.load(f))
        zt.get_activated_audience(
            requested_audience=requested_audience,
            activated_audiences_path=ACTIVATED_AUDIENCES_PATH,
            lookalike_audiences_dir=LAL_AUDIENCE_USERS_DIR,
            lookalike_audiences_config_path=LAL_AUDIENCE_USERS_CONFIG_PATH,
            overlap_db_path=OVERLAP_DB_PATH,
            matching_db_path=MATCHING_DB_PATH,
            output_csv_path=OUTPUT_CSV_PATH,
            output_dir="/output",
            require_is_published=False,
        )
