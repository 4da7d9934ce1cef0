# The audiences shown to the advertiser: the published audience definitions, or, before any
# are published, one audience of all the publisher's users in each of the advertiser's audience
# types that overlap with them.
#
# Output files:
# - /output/audiences.json
import json
import os
import pathlib
import sys
import tarfile
from typing import Any, Dict, List

pathlib.Path("/tmp/zt-media-dav").mkdir(parents=True, exist_ok=True)
tar = tarfile.open("/input/zt_media_dav.tar.gz")
tar.extractall("/tmp/zt-media-dav")
tar.close()
sys.path.append("/tmp/zt-media-dav")

import zt_media_dav as zt
from zantrel_util.error import catch_safe_error

INPUT_CONFIG_PATH = "/input/audiences.json"
OUTPUT_CONFIG_PATH = "/output/audiences.json"
OVERLAP_METADATA_PATH = "/input/compute_overlap/overlap.metadata.json"
CONFIG_PATH = "/input/config.json"


def get_default_audiences() -> Dict[str, Dict[str, Any]]:
    with open(OVERLAP_METADATA_PATH) as f:
        metadata = json.load(f)
    overlap_counts = {
        audience_type: entry["overlap_count"] for audience_type, entry in metadata["audiences"].items()
    }
    audience_types: List[str] = sorted(overlap_counts)
    cfg = zt.load_config(CONFIG_PATH)
    audiences = {}
    for audience_type in audience_types:
        audience_id = "overlap-" + audience_type
        rounded_size = zt.round_audience_size(overlap_counts[audience_type])
        audience = {
            "id": audience_id,
            "kind": "advertiser",
            "audience_type": audience_type,
            "mutable": {"name": "All publisher users in " + audience_type, "status": "ready"},
        }
        if not cfg.enable_hide_absolute_audience_sizes:
            audience["audience_size"] = rounded_size
        audiences[audience_id] = audience
    return audiences


if __name__ == "__main__":
    with catch_safe_error():
        if os.path.exists(INPUT_CONFIG_PATH) and os.path.getsize(INPUT_CONFIG_PATH) > 0:
            with open(INPUT_CONFIG_PATH) as f:
                document = json.load(f)
            with open(OUTPUT_CONFIG_PATH, "w") as f:
                f.write(json.dumps(dict(document)))
        else:
            document = {
                "version": zt.AUDIENCES_JSON_SUPPORTED_VERSION,
                "advertiser_manifest_hash": None,
                "segments_manifest_hash": None,
                "embeddings_manifest_hash": None,
                "demographics_manifest_hash": None,
                "matching_manifest_hash": None,
                "audiences": list(get_default_audiences().values()),
            }
            with open(OUTPUT_CONFIG_PATH, "w") as f:
                f.write(json.dumps(document))
