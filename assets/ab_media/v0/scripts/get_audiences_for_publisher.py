import json
import os
import pathlib
import sys
import tarfile

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open(f"/input/zt_media_dav.tar.gz")
tar.extractall(f"/tmp/zt-media-dav")
tar.close()
sys.path.append(f"/tmp/zt-media-dav")

import zt_media_dav as zt

INPUT_CONFIG_PATH = "/input/audiences.json"
OUTPUT_CONFIG_PATH = "/output/audiences.json"

if __name__ == "__main__":
    if os.path.exists(INPUT_CONFIG_PATH) and os.path.getsize(INPUT_CONFIG_PATH) > 0:
        with open(INPUT_CONFIG_PATH, "r") as f:
            audiences_json = json.load(f)
        audiences_json["audiences"] = [
            audience
            for audience in audiences_json.get("audiences", [])
            if audience.get("mutable", {}).get("status") in ("published", "published_as_intermediate")
        ]
    else:
        audiences_json = {
            "version": zt.AUDIENCES_JSON_SUPPORTED_VERSION,
            "advertiser_manifest_hash": None,
            "segments_manifest_hash": None,
            "embeddings_manifest_hash": None,
            "demographics_manifest_hash": None,
            "audiences": [],
        }
    with open(OUTPUT_CONFIG_PATH, "w") as f:
        f.write(json.dumps(audiences_json))
