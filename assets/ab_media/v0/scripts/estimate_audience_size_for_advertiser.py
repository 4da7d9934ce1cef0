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

AUDIENCE_USER_LIST_METADATA_PATH = "/input/create_audience_user_list/users.metadata.json"
AUDIENCES_JSON_PATH = "/input/audiences.json"
GENERATE_AUDIENCE_JSON_PATH = "/input/generate_audience.json"
CONFIG_PATH = "/input/config.json"

if __name__ == "__main__":
    with catch_safe_error():
        cfg = zt.load_config(CONFIG_PATH)
        hide_absolute_values = cfg.enable_hide_absolute_audience_sizes
        requested_audience = zt.load_requested_audience(GENERATE_AUDIENCE_JSON_PATH)
        zt.estimate_audience_size(
            requested_audience=requested_audience,
            audience_user_list_metadata_path=AUDIENCE_USER_LIST_METADATA_PATH,
            audiences_json_path=AUDIENCES_JSON_PATH,
            output_dir="/output",
            require_is_published=False,
            hide_absolute_values=hide_absolute_values,
        )
