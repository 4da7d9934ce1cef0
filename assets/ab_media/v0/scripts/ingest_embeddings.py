# Ingest the publisher's embeddings, when published.
# The embeddings were validated in the data lab: they are not validated here.
#
# Output files:
# - /output/embeddings.parquet
import os
import tarfile
import sys
import pathlib

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open("/input/zt_media_dav.tar.gz")
tar.extractall("/tmp/zt-media-dav")
tar.close()
sys.path.append("/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

EMBEDDINGS_PATH = "/input/embeddings"
CONFIG_PATH = "/input/config.json"


if __name__ == "__main__":
    with catch_safe_error():
        if os.path.exists(EMBEDDINGS_PATH) and os.path.getsize(EMBEDDINGS_PATH) > 0:
            zt.load_config(CONFIG_PATH)
            with zt.spark_session(input_files=[EMBEDDINGS_PATH]) as ss:
                zt.ingest_embeddings(
                    output_dir="/output",
                    csv_path=EMBEDDINGS_PATH,
                    ss=ss,
                    temp_dir="/scratch",
                )
