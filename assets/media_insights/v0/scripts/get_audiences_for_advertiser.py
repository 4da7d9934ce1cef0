# The audiences that the advertiser sees in the activation view: the activated ones, then every
# available retargeting audience that is not activated yet, unpublished.
#
# Output files:
# - /output/activated_audiences.json
#   {"advertiser_manifest_hash": ...,
#    "activated_audiences": [{"audience_type": ..., "activation_type": "retarget" or "lookalike",
#                             "reach": ... (lookalike only), "is_published": ...}, ...]}
import json
import os

INPUT_CONFIG_PATH = "/input/activated_audiences.json"
AVAILABLE_AUDIENCES_PATH = "/input/compute_available_audiences/available_audiences.json"
OUTPUT_CONFIG_PATH = "/output/activated_audiences.json"


def default_retarget_audiences(audience_types):
    return [
        {"audience_type": audience_type, "activation_type": "retarget", "is_published": False}
        for audience_type in audience_types
    ]


if __name__ == '__main__':
    with open(AVAILABLE_AUDIENCES_PATH) as f:
        available = json.load(f)
    retarget_types = set(
        audience["audience_type"] for audience in available["available_audiences"]
        if audience["activation_type"] == "retarget"
    )
    if os.path.exists(INPUT_CONFIG_PATH) and os.path.getsize(INPUT_CONFIG_PATH) > 0:
        with open(INPUT_CONFIG_PATH) as f:
            config = json.load(f)
        activated = config.get("activated_audiences", [])
        for audience in activated:
            if audience.get("activation_type") == "retarget":
                # An activation may name a type that is no longer available, or name one twice.
                retarget_types.discard(audience.get("audience_type"))
        output = {
            "advertiser_manifest_hash": config.get("advertiser_manifest_hash"),
            "activated_audiences": activated + default_retarget_audiences(sorted(retarget_types)),
        }
    else:
        output = {
            "advertiser_manifest_hash": None,
            "activated_audiences": default_retarget_audiences(sorted(retarget_types)),
        }
    with open(OUTPUT_CONFIG_PATH, "w") as f:
        f.write(json.dumps(output))
