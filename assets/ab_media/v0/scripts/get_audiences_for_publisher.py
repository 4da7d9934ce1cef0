# The audiences shown to the publisher: those the advertiser has published.
#
# Output files:
# - /output/audiences.json
import json
import os
import pathlib
import sys
import tarfile

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open("/input/zt_media_dav.tar.gz")
tar.extractall("/tmp/zt-media-dav")
tar.close()
sys.path.append("/tmp/zt-media-dav")

import zt_media_dav as zt

INPUT_CONFIG_PATH = "/input/audiences.json"
OUTPUT_CONFIG_PATH = "/output/audiences.json"
PUBLISHED = ("published", "published_as_intermediate")


if __name__ == "__main__":
    if os.path.exists(INPUT_CONFIG_PATH) and os.path.getsize(INPUT_CONFIG_PATH) > 0:
        with open(INPUT_CONFIG_PATH) as f:
            document = json.load(f)
        document["audiences"] = [
            audience for audience in document.get("audiences", [])
            if audience["mutable"]["status"] in PUBLISHED
        ]
    else:
        document = {
            "version": zt.AUDIENCES_JSON_SUPPORTED_VERSION,
            "advertiser_manifest_hash": None,
            "segments_manifest_hash": None,
            "embeddings_manifest_hash": None,
            "demographics_manifest_hash": None,
            "audiences": [],
        }
    with open(OUTPUT_CONFIG_PATH, "w") as f:
        f.write(json.dumps(document))
