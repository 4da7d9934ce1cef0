import os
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

OVERLAP_PATH = "/input/compute_overlap/overlap.parquet"
SEGMENTS_PATH = "/input/ingest_segments/dataset.parquet"
EMBEDDINGS_PATH = "/input/ingest_embeddings/dataset.parquet"
DEMOGRAPHICS_PATH = "/input/ingest_demographics/dataset.parquet"
RELEVANT_USERS_PATH = "/input/compute_relevant_users/relevant_users.parquet"
REQUESTED_AUDIENCE_PATH = "/input/generate_audience.json"

if __name__ == "__main__":
    with catch_safe_error():
        config = zt.load_config("/input/config.json")
        requested_audience = zt.load_requested_audience(REQUESTED_AUDIENCE_PATH)
        if not config.enable_rulebased and requested_audience.is_target_audience_rule_based:
            raise zt.MediaDavError.from_safe("Target audience is rule-based, but rule-based audiences are not allowed in this DAV")
        with zt.spark_session() as ss:
            zt.create_audience_user_list(
                requested_audience=requested_audience,
                overlap_path=OVERLAP_PATH,
                demographics_path=DEMOGRAPHICS_PATH,
                segments_path=SEGMENTS_PATH,
                relevant_users_path=RELEVANT_USERS_PATH,
                output_dir="/output",
                temp_dir="/scratch",
                ss=ss,
            )
