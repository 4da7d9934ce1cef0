import json
import os


def read_json(path):
    """The JSON value at PATH; an empty object when the file is missing or empty."""
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        return {}
    with open(path) as f:
        return json.load(f)


activated = read_json("/input/activated_audiences.json")
published = [audience for audience in activated.get("activated_audiences") or [] if audience.get("is_published") is True]
with open("/output/activated_audiences.json", "w") as f:
    json.dump(
        {
            "advertiser_manifest_hash": activated.get("advertiser_manifest_hash"),
            "activated_audiences": published,
        },
        f,
    )
