import json
import os
import pathlib
import sys
import tarfile
from typing import Any, Dict, List

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open(f"/input/zt_media_dav.tar.gz")
tar.extractall(f"/tmp/zt-media-dav")
tar.close()
sys.path.append(f"/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

INPUT_CONFIG_PATH = "/input/audiences.json"
OUTPUT_CONFIG_PATH = "/output/audiences.json"
OVERLAP_METADATA_PATH = "/input/compute_overlap/overlap.metadata.json"
CONFIG_PATH = "/input/config.json"


def get_default_audiences() -> Dict[str, Any]:
    with open(OVERLAP_METADATA_PATH, "r") as f:
        overlap_metadata = json.load(f)
    overlap_counts = {
        audience_type: statistics["overlap_count"]
        for audience_type, statistics in overlap_metadata["audiences"].items()
    }
    audience_types: List[str] = sorted(overlap_counts)
    # Add audiences from the overlap.
    cfg = zt.load_config(CONFIG_PATH)
    audiences: Dict[str, Any] = {}
    for audience_type in audience_types:
        audience_id = f"overlap-{audience_type}"
        audience = {
            "id": audience_id,
            "kind": "advertiser",
            "audience_type": audience_type,
            "mutable": {
                "name": f"All publisher users in {audience_type}",
                "status": "ready",
            },
        }
        if not cfg.enable_hide_absolute_audience_sizes:
            audience["audience_size"] = zt.round_audience_size(overlap_counts[audience_type])
        audiences[audience_id] = audience
    return audiences


# This determines the list shown in the advertiser activation tab.
if __name__ == "__main__":
    with catch_safe_error():
        if os.path.exists(INPUT_CONFIG_PATH) and os.path.getsize(INPUT_CONFIG_PATH) > 0:
            # audiences.json exists so use the information from that file.
            with open(INPUT_CONFIG_PATH, "r") as f:
                audiences_json = json.load(f)
            with open(OUTPUT_CONFIG_PATH, "w") as f:
                f.write(json.dumps(dict(audiences_json)))
        else:
            # audiences.json does not exist so return default audiences.
            audiences_json = {
                "version": zt.AUDIENCES_JSON_SUPPORTED_VERSION,
                "advertiser_manifest_hash": None,
                "segments_manifest_hash": None,
                "embeddings_manifest_hash": None,
                "demographics_manifest_hash": None,
                "matching_manifest_hash": None,
                "audiences": list(get_default_audiences().values()),
            }
            with open(OUTPUT_CONFIG_PATH, "w") as f:
                f.write(json.dumps(audiences_json))
