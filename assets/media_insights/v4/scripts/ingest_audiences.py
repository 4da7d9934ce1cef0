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
from zantrel_util.spark import spark_session

CONFIG_PATH = "/input/lm_dav_config.json"


if __name__ == '__main__':
    with catch_safe_error():
        zt.load_config(CONFIG_PATH)
        # The audiences table as the room validated it.
        path = "/input/audiences/dataset.parquet"
        with spark_session(
                "/scratch",
                name="MDCR",
                config=zt.utils.get_spark_config([
                    path
                ]),
        ) as ss:
            zt.ingest_audiences(
                output_dir="/output",
                path=path,
                ss=ss,
                temp_dir="/scratch",
            )
