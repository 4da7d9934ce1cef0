"""Audience activation: the audiences on offer, the user lists of the activated lookalike
audiences, and the users of one activated audience.

The advertiser (or their agency) activates audiences by publishing "activated_audiences.json":
{"advertiser_manifest_hash": text or null,
 "activated_audiences": [{"audience_type": text,
                          "activation_type": "lookalike", "retarget" or "exclusion_targeting",
                          "reach": percent (lookalike only), "is_published": boolean}, ...]}
"""
import logging
import os
from dataclasses import dataclass
from typing import Optional

from . import exclusion_targeting, model_quality, retarget, score_users
from .error import MediaDavError
from .helper import is_non_empty_file, read_json, write_json, write_user_list
from .timing import task

log = logging.getLogger(__name__)

LOOKALIKE = "lookalike"
RETARGET = "retarget"
EXCLUSION_TARGETING = "exclusion_targeting"
ACTIVATION_TYPES = (LOOKALIKE, RETARGET, EXCLUSION_TARGETING)
# How the messages name each kind of audience.
KIND = {LOOKALIKE: "lookalike", RETARGET: "retargeting", EXCLUSION_TARGETING: "exclusion targeting"}
AVAILABLE = "available_audiences.json"
ACTIVATED_USERS = "activated_audience_users.json"


@dataclass(frozen=True)
class RequestedAudience:
    """The audience whose users a download asks for (the parameter "requested_audience.json");
    the reach matters to lookalike audiences only."""
    audience_type: str
    activation_type: str
    reach: Optional[float] = None

    def __post_init__(self):
        if self.activation_type not in ACTIVATION_TYPES:
            raise MediaDavError.from_safe(
                "The requested audience's activation_type is none of " + ", ".join(ACTIVATION_TYPES))
        if self.activation_type == LOOKALIKE:
            check_reach(self.reach)

    def matches(self, activation):
        return (activation.get("audience_type") == self.audience_type
                and activation.get("activation_type") == self.activation_type
                and (self.activation_type != LOOKALIKE or activation.get("reach") == self.reach))


def check_reach(reach):
    if isinstance(reach, bool) or not isinstance(reach, (int, float)) or not 0 < reach <= 100:
        raise MediaDavError.from_safe("A lookalike audience's reach is not a percentage above 0")


def activated_audiences(path):
    """The activations published at PATH: none when nothing was published (no file, or an empty
    one)."""
    if not is_non_empty_file(path):
        return []
    return read_json(path).get("activated_audiences", [])


@task
def compute_available_audiences(scored_users_dir, overlap_path, matching_path, enable_lookalike, enable_retargeting,
                                enable_exclusion_targeting, output_dir):
    """Writes "available_audiences.json": {"available_audiences": {"lookalike": [{"audience_type",
    "reach", "size"}, ...], "retarget": [{"audience_type", "size"}, ...], "exclusion_targeting":
    [...]}}, the lookalike audiences at every reach on offer and the retargeting and exclusion
    targeting audiences large enough to be offered; a list is empty when its kind is off."""
    available = {LOOKALIKE: [], RETARGET: [], EXCLUSION_TARGETING: []}
    if enable_lookalike:
        scores = score_users.read_scores(scored_users_dir)
        available[LOOKALIKE] = [{"audience_type": t, "reach": reach, "size": size}
                                for t, reach, size in model_quality.lookalike_audience_sizes(scores)]
    if enable_retargeting:
        available[RETARGET] = _sized(retarget.retarget_audience_sizes(overlap_path))
    if enable_exclusion_targeting:
        available[EXCLUSION_TARGETING] = _sized(exclusion_targeting.exclusion_audience_sizes(overlap_path,
                                                                                           matching_path))
    write_json(os.path.join(output_dir, AVAILABLE), {"available_audiences": available})
    log.info("%d audiences available", sum(map(len, available.values())))


def _sized(sizes):
    return [{"audience_type": t, "size": size} for t, size in sizes]


@task
def create_activated_audiences(output_dir, scored_users_dir, activated_audiences_path):
    """Writes the users of each activated lookalike audience (audience type and reach, once each)
    as "users_001.csv", ... and lists them in "activated_audience_users.json":
    {"activated_audiences": [{"audience_type", "reach", "users_file"}, ...]}."""
    pairs = []
    for activation in activated_audiences(activated_audiences_path):
        if activation.get("activation_type") == LOOKALIKE:
            check_reach(activation.get("reach"))
            pair = (activation.get("audience_type"), activation["reach"])
            if pair not in pairs:
                pairs.append(pair)
    scores = score_users.read_scores(scored_users_dir)
    listed = []
    for number, (audience_type, reach) in enumerate(pairs, 1):
        users = model_quality.lookalike_users(scores, audience_type, reach)
        if users is None:
            raise MediaDavError.from_safe("An activated lookalike audience has no lookalike model")
        name = f"users_{number:03d}.csv"
        write_user_list(os.path.join(output_dir, name), users)
        listed.append({"audience_type": audience_type, "reach": reach, "users_file": name})
    write_json(os.path.join(output_dir, ACTIVATED_USERS), {"activated_audiences": listed})


@task
def get_activated_audience(requested_audience, activated_audiences_path, lookalike_audiences_dir,
                           lookalike_audiences_config_path, overlap_db_path, matching_db_path, output_csv_path,
                           output_dir, require_is_published):
    """Writes the users of REQUESTED_AUDIENCE to OUTPUT_CSV_PATH, one a line. The audience must be
    among the activations at ACTIVATED_AUDIENCES_PATH and, with REQUIRE_IS_PUBLISHED, published
    there: the publisher downloads only what the advertiser published."""
    activations = [a for a in activated_audiences(activated_audiences_path) if requested_audience.matches(a)]
    if not activations:
        raise MediaDavError.from_safe("The requested audience has not been activated")
    if require_is_published and not any(a.get("is_published") is True for a in activations):
        raise MediaDavError.from_safe("The requested audience has not been published")
    if requested_audience.activation_type == LOOKALIKE:
        users = lookalike_audience_users(requested_audience, lookalike_audiences_dir, lookalike_audiences_config_path)
    elif not os.path.exists(overlap_db_path):
        raise MediaDavError.from_safe(f"This room has no {KIND[requested_audience.activation_type]} audiences")
    elif requested_audience.activation_type == RETARGET:
        users = retarget.retarget_users(overlap_db_path, requested_audience.audience_type)
    else:
        users = exclusion_targeting.exclusion_users(overlap_db_path, matching_db_path, requested_audience.audience_type)
    write_user_list(output_csv_path, users)


def lookalike_audience_users(requested, lookalike_dir, lookalike_config_path):
    if not os.path.exists(lookalike_config_path):
        raise MediaDavError.from_safe("This room has no lookalike audiences")
    for entry in read_json(lookalike_config_path)["activated_audiences"]:
        if requested.matches(dict(entry, activation_type=LOOKALIKE)):
            with open(os.path.join(lookalike_dir, entry["users_file"])) as f:
                return f.read().splitlines()
    raise MediaDavError.from_safe("The requested lookalike audience has no user list")
