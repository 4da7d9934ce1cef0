# Extract overlap statistics and make it available to the clients.
#
# Output files:
# - /output/overlap_statistics.json
import tarfile
import sys
import pathlib
import shutil

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open(f"/input/zt_media_dav.tar.gz")
tar.extractall(f"/tmp/zt-media-dav")
tar.close()
sys.path.append(f"/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error


if __name__ == '__main__':
    with catch_safe_error():
        zt.load_config("/input/lm_dav_config.json")
        shutil.copyfile("/input/overlap_basic/overlap.json", "/output/overlap.json")