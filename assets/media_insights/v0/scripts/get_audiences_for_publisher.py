# The audiences that the advertiser published for the publisher.
#
# Output files:
# - /output/activated_audiences.json
#   {"advertiser_manifest_hash": ..., "activated_audiences": [{"audience_type": ..., "reach": ..., "is_published": true}, ...]}
import json
import os

INPUT_CONFIG_PATH = "/input/activated_audiences.json"
OUTPUT_CONFIG_PATH = "/output/activated_audiences.json"


if __name__ == '__main__':
    if os.path.exists(INPUT_CONFIG_PATH) and os.path.getsize(INPUT_CONFIG_PATH) > 0:
        with open(INPUT_CONFIG_PATH) as f:
            config = json.load(f)
        published = [
            audience for audience in config.get("activated_audiences", [])
            if audience.get("is_published", False) is True
        ]
        output = {
            "advertiser_manifest_hash": config.get("advertiser_manifest_hash"),
            "activated_audiences": published,
        }
    else:
        output = {"advertiser_manifest_hash": None, "activated_audiences": []}
    with open(OUTPUT_CONFIG_PATH, "w") as f:
        f.write(json.dumps(output))
