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

EMBEDDINGS_PATH = "/input/embeddings"

CONFIG_PATH = "/input/config.json"

if __name__ == '__main__':
    with catch_safe_error():
        has_embeddings = os.path.exists(EMBEDDINGS_PATH) and os.path.getsize(EMBEDDINGS_PATH) > 0

        if has_embeddings:
            zt.load_config(CONFIG_PATH)
            with zt.spark_session(
                    input_files=[
                        EMBEDDINGS_PATH
                    ],
            ) as ss:
                zt.ingest_embeddings(
                    output_dir="/output",
                    # Note that the embeddings file is not validated in the DAV as we don't
                    # know how many embeddings columns there are and it has already been validated as
                    # part of the DataLab.
                    csv_path=EMBEDDINGS_PATH,
                    ss=ss,
                    temp_dir="/scratch",
                )
