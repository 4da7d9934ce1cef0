import tarfile
import sys
import os
import pathlib

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open(f"/input/zt_media_dav.tar.gz")
tar.extractall(f"/tmp/zt-media-dav")
tar.close()
sys.path.append(f"/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

EMBEDDINGS_DATASET_PATH = "/input/ingest_embeddings/embeddings.parquet"
SEGMENTS_DATASET_PATH = "/input/ingest_segments/dataset.parquet"
MATCHING_DATASET_PATH = "/input/ingest_matching/dataset.parquet"

if __name__ == '__main__':
    use_embeddings = os.path.exists(EMBEDDINGS_DATASET_PATH)
    use_segments = os.path.exists(SEGMENTS_DATASET_PATH)
    with catch_safe_error():
        with zt.spark_session() as ss:
            zt.compute_relevant_users(
                temp_dir="/scratch",
                output_dir="/output",
                matching_path=MATCHING_DATASET_PATH,
                segments_path=SEGMENTS_DATASET_PATH if use_segments else None,
                embeddings_path=EMBEDDINGS_DATASET_PATH if use_embeddings else None,
                ss=ss,
            )
