# Compute overlap between publisher and advertiser users.
#
# Output files:
# - /output/overlap.db
# - /output/overlap_statistics.json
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

MIN_OVERLAP_SIZE_IN_STATISTICS = 150


if __name__ == '__main__':
    with catch_safe_error():
        cfg = zt.load_config("/input/lm_dav_config.json")
        zt.overlap_basic(
            db_path="/output/overlap.db",
            audiences_path="/input/ingest_audiences/audiences.db",
            matching_path="/input/ingest_matching/matching.db",
            output_dir="/output",
            min_overlap_size_in_statistics=MIN_OVERLAP_SIZE_IN_STATISTICS,
            add_noise=True,
            hide_absolute_values_from_insights=cfg.hide_absolute_values_from_insights,
        )