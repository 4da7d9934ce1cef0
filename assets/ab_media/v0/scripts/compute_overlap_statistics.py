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

if __name__ == '__main__':
    with catch_safe_error():
        config = zt.load_config("/input/config.json")
        zt.overlap_statistics(
            output_dir="/output",
            overlap_dir="/input/compute_overlap",
            hide_absolute_values_from_insights=config.enable_hide_absolute_audience_sizes
        )
