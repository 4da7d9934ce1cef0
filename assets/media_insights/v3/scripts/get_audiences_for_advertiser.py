# The audiences that the advertiser sees in the activation view: the activated ones, then every
# available retargeting and exclusion targeting audience that is not activated yet, unpublished.
#
# Output files:
# - /output/activated_audiences.json
#   {"advertiser_manifest_hash": ...,
#    "activated_audiences": [{"audience_type": ...,
#                             "activation_type": "retarget", "lookalike" or "exclusion_targeting",
#                             "reach": ... (lookalike only), "is_published": ...}, ...]}
import json
import os

INPUT_CONFIG_PATH = "/input/activated_audiences.json"
AVAILABLE_AUDIENCES_PATH = "/input/compute_available_audiences/available_audiences.json"
OUTPUT_CONFIG_PATH = "/output/activated_audiences.json"
# The kinds of audience that are on offer without being activated: every audience type of each
# is offered as it is. A lookalike audience is offered only once activated, at a reach of the
# advertiser's choosing.
OFFERED_ACTIVATION_TYPES = ("retarget", "exclusion_targeting")


def available_audience_types(available):
    """The audience types on offer of each offered kind, as a set per activation type."""
    return {
        activation_type: set(audience["audience_type"] for audience in available.get(activation_type, []))
        for activation_type in OFFERED_ACTIVATION_TYPES
    }


def default_audiences(offered):
    """One unpublished entry per audience type still on offer, kind by kind, each kind's types in
    sorted order so that the view does not change from one run to the next."""
    return [
        {"audience_type": audience_type, "activation_type": activation_type, "is_published": False}
        for activation_type in OFFERED_ACTIVATION_TYPES
        for audience_type in sorted(offered[activation_type])
    ]


if __name__ == '__main__':
    with open(AVAILABLE_AUDIENCES_PATH) as f:
        offered = available_audience_types(json.load(f)["available_audiences"])
    if os.path.exists(INPUT_CONFIG_PATH) and os.path.getsize(INPUT_CONFIG_PATH) > 0:
        with open(INPUT_CONFIG_PATH) as f:
            config = json.load(f)
        activated = config.get("activated_audiences", [])
        for audience in activated:
            # An activation may name a type that is no longer on offer, or name one twice: it is
            # shown as it is, and the type is simply not offered again.
            if audience.get("activation_type") in offered:
                offered[audience["activation_type"]].discard(audience.get("audience_type"))
        output = {
            "advertiser_manifest_hash": config.get("advertiser_manifest_hash"),
            "activated_audiences": activated + default_audiences(offered),
        }
    else:
        output = {
            "advertiser_manifest_hash": None,
            "activated_audiences": default_audiences(offered),
        }
    with open(OUTPUT_CONFIG_PATH, "w") as f:
        f.write(json.dumps(output))
