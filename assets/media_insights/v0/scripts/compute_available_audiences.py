# Compute all the available audiences that can be activated.
#
# Output files:
# - /output/available_audiences.json
#   {"available_audiences": [{"audience_type": ..., "activation_type": "lookalike" or "retarget",
#                              "reach": ... (null for retargeting), "size": ...}, ...]}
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


if __name__ == '__main__':
    with catch_safe_error():
        config = zt.load_config(CONFIG_PATH)
        zt.compute_available_audiences(
            scored_users_dir="/input/score_users" if config.enable_lookalike else None,
            overlap_path="/input/overlap_basic/overlap.db" if config.enable_retargeting else None,
            enable_lookalike=config.enable_lookalike,
            enable_retargeting=config.enable_retargeting,
            output_dir="/output"
        )