# Compute all the available audiences that can be activated.
#
# Output files:
# - /output/available_audiences.json
#   {"available_audiences": {"lookalike": [{"audience_type": ..., "reach": ..., "size": ...}, ...],
#                            "retarget": [{"audience_type": ..., "size": ...}, ...],
#                            "exclusion_targeting": [{"audience_type": ..., "size": ...}, ...]}}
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
OVERLAP_DB_PATH = "/input/overlap_basic/overlap.db"
MATCHING_DB_PATH = "/input/ingest_matching/matching.db"


if __name__ == '__main__':
    with catch_safe_error():
        config = zt.load_config(CONFIG_PATH)
        zt.compute_available_audiences(
            scored_users_dir="/input/score_users" if config.enable_lookalike else None,
            overlap_path=OVERLAP_DB_PATH if config.enable_retargeting or config.enable_exclusion_targeting else None,
            matching_path=MATCHING_DB_PATH if config.enable_exclusion_targeting else None,
            enable_lookalike=config.enable_lookalike,
            enable_retargeting=config.enable_retargeting,
            enable_exclusion_targeting=config.enable_exclusion_targeting,
            output_dir="/output"
        )
