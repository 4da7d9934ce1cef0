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

CONFIG_PATH = "/input/config.json"
AUDIENCES_JSON_PATH = "/input/audiences.json"
REQUESTED_AUDIENCE_PATH = "/input/lal_audience.json"
AUDIENCE_USER_LIST_PATH = "/input/create_audience_user_list_lal/users.parquet"

if __name__ == '__main__':
    with catch_safe_error():
        config = zt.load_config(CONFIG_PATH)
        requested_audience = zt.load_requested_audience(REQUESTED_AUDIENCE_PATH)
        # Put here as a safety measure since a user could maliciously construct LAL payloads
        # that point to a remarketing audience.
        if not config.enable_remarketing and requested_audience.is_target_audience_advertiser:
            raise zt.MediaDavError.from_safe("Target audience is of type advertiser, but remarketing is not allowed in this DAV")
        with zt.spark_session(
                input_files=[
                    AUDIENCE_USER_LIST_PATH
                ],
        ) as ss:
            zt.get_activated_audience(
                requested_audience=requested_audience,
                audience_user_list_path=AUDIENCE_USER_LIST_PATH,
                audiences_json_path=AUDIENCES_JSON_PATH,
                temp_dir="/scratch",
                output_dir="/output",
                require_is_published=False,
                ss=ss,
            )
