"""The audiences of a room and the audience a request asks for.

An audience is an advertiser audience (the publisher's users matched into one of the advertiser's
audience types), a lookalike audience (the publisher's users most like a seed audience) or a
rule-based audience (an audience filtered by the users' segments and demographics and combined
with further ones). A request names its target audience ("target_ref") and carries every
audience the target is built from ("audiences"), as the compiler's parameter payloads do. The
audiences document "audiences.json" that the advertiser publishes lists the room's audiences with
their status.
"""
from dataclasses import dataclass
from typing import List

from .error import MediaDavError
from .helper import is_non_empty_file, read_json
from .versions import check_audiences_json_version

# Reached by every audience without being one: all of the publisher's users.
ALL_PUBLISHER_USERS = "ALL_PUBLISHER_USERS"
KINDS = ("advertiser", "lookalike", "rulebased")
PUBLISHED = ("published", "published_as_intermediate")


@dataclass(frozen=True)
class RequestedAudience:
    target_ref: str
    audiences: List[dict]

    def audience(self, audience_id):
        """The audience AUDIENCE_ID of the request."""
        for audience in self.audiences:
            if audience.get("id") == audience_id:
                return audience
        raise MediaDavError.from_safe("The requested audience refers to an audience it does not carry")

    @property
    def target(self):
        return self.audience(self.target_ref)

    @property
    def is_target_audience_rule_based(self):
        return self.target["kind"] == "rulebased"

    @property
    def is_target_audience_advertiser(self):
        return self.target["kind"] == "advertiser"

    @property
    def is_target_audience_lookalike(self):
        return self.target["kind"] == "lookalike"


def load_requested_audience(path):
    """The requested audience of the parameter file at PATH."""
    raw = read_json(path)
    if not isinstance(raw, dict) or not isinstance(raw.get("target_ref"), str) \
            or not isinstance(raw.get("audiences"), list):
        raise MediaDavError.from_safe("The requested audience has no target_ref and audiences")
    for audience in raw["audiences"]:
        if not isinstance(audience, dict) or audience.get("kind") not in KINDS or not isinstance(audience.get("id"), str):
            raise MediaDavError.from_safe("The requested audience holds an audience of no known kind")
    requested = RequestedAudience(raw["target_ref"], raw["audiences"])
    requested.target  # noqa: B018 (the target must be among the audiences)
    return requested


def published_audiences(audiences_json_path):
    """The ids of the audiences that the audiences document at AUDIENCES_JSON_PATH shows as
    published; none when it is missing or empty."""
    if not is_non_empty_file(audiences_json_path):
        return set()
    document = read_json(audiences_json_path)
    check_audiences_json_version(document)
    return {a.get("id") for a in document.get("audiences", [])
            if (a.get("mutable") or {}).get("status") in PUBLISHED}


def require_published(requested_audience, audiences_json_path):
    """Refuses a target audience that the advertiser has not published."""
    if requested_audience.target_ref not in published_audiences(audiences_json_path):
        raise MediaDavError.from_safe("The requested audience is not published")
