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
from zantrel_util.spark import spark_session

EMBEDDINGS_PATH = "/input/embeddings"
CONFIG_PATH = "/input/lm_dav_config.json"


if __name__ == '__main__':
    with catch_safe_error():
        if os.path.exists(EMBEDDINGS_PATH) and os.path.getsize(EMBEDDINGS_PATH) > 0:
            zt.load_config(CONFIG_PATH)
            with spark_session(
                    "/scratch",
                    name="MDCR",
                    config=zt.utils.get_spark_config([
                        EMBEDDINGS_PATH
                    ]),
            ) as ss:
                zt.ingest_embeddings(
                    output_dir="/output",
                    # The embeddings are not validated in this room: the number of embedding
                    # columns is not known here, and the data lab that produced the file has
                    # validated it already.
                    csv_path=EMBEDDINGS_PATH,
                    ss=ss,
                    temp_dir="/scratch",
                )
