"""The audience a request asks for ("generate_audience.json", "lal_audience.json"): its target and
every audience the target is built from, and the users each of them selects.

Audiences are those of the room's "audiences.json": an advertiser audience is the publisher users
matched into one audience type of the advertiser; a lookalike audience grows from a seed audience
by the lookalike model's scores; a rule-based audience filters another audience by the users'
attributes and combines it with further ones.
"""
import json

from .error import MediaDavError
from .segmentation import apply_filters

# The reserved id of every relevant publisher user: audiences name it, no payload carries it.
ALL_PUBLISHER_USERS = "ALL_PUBLISHER_USERS"
ADVERTISER = "advertiser"
LOOKALIKE = "lookalike"
RULE_BASED = "rulebased"
PUBLISHED = ("published", "published_as_intermediate")


class RequestedAudience:
    def __init__(self, payload):
        if not isinstance(payload, dict) or not isinstance(payload.get("audiences"), list):
            raise MediaDavError.from_safe("The requested audience is not an object with a list of audiences")
        self.target_ref = payload.get("target_ref")
        self.audiences = {a.get("id"): a for a in payload["audiences"] if isinstance(a, dict)}
        if self.target_ref not in self.audiences:
            raise MediaDavError.from_safe("The requested audience does not hold its target audience")

    @property
    def target(self):
        return self.audiences[self.target_ref]

    @property
    def is_target_audience_rule_based(self):
        return self.target.get("kind") == RULE_BASED

    @property
    def is_target_audience_advertiser(self):
        return self.target.get("kind") == ADVERTISER

    @property
    def is_target_audience_lookalike(self):
        return self.target.get("kind") == LOOKALIKE

    def audience(self, ref):
        if ref not in self.audiences:
            raise MediaDavError.from_safe("The requested audience refers to an audience it does not hold")
        return self.audiences[ref]


def load_requested_audience(path):
    with open(path) as f:
        try:
            payload = json.load(f)
        except json.JSONDecodeError:
            raise MediaDavError.from_safe("The requested audience is not JSON")
    return RequestedAudience(payload)


def is_published(audience_id, audiences_json):
    """Whether the advertiser published the audience AUDIENCE_ID in AUDIENCES_JSON (the content of
    "audiences.json", or None when the room has none)."""
    for audience in (audiences_json or {}).get("audiences", []):
        if audience.get("id") == audience_id:
            return audience.get("mutable", {}).get("status") in PUBLISHED
    return False


def resolve(requested, ref, overlap, attributes, everyone, lookalike=None, _seen=()):
    """The user ids of the audience REF of REQUESTED: OVERLAP is the overlap table (user_id,
    audience_type), ATTRIBUTES a segmentation.Attributes, EVERYONE the relevant users (those of
    ALL_PUBLISHER_USERS), LOOKALIKE the users of a lookalike audience given the audience (None
    where the lookalike model is not at hand)."""
    if ref == ALL_PUBLISHER_USERS:
        return set(everyone)
    if ref in _seen:
        raise MediaDavError.from_safe("The requested audience refers to itself")
    audience = requested.audience(ref)
    kind = audience.get("kind")
    if kind == ADVERTISER:
        return set(overlap.loc[overlap["audience_type"] == audience.get("audience_type"), "user_id"])
    if kind == LOOKALIKE:
        if lookalike is None:
            raise MediaDavError.from_safe("A lookalike audience is made by the room's lookalike computations")
        return lookalike(audience)
    if kind == RULE_BASED:
        seen = _seen + (ref,)

        def filtered(source_ref, filters):
            return apply_filters(resolve(requested, source_ref, overlap, attributes, everyone, lookalike, seen),
                                 filters, attributes)
        users = filtered(audience["source_ref"], audience.get("filters"))
        for combinator in audience.get("combine") or ():
            other = filtered(combinator["source_ref"], combinator.get("filters"))
            operator = combinator.get("operator")
            if operator == "intersect":
                users &= other
            elif operator == "union":
                users |= other
            elif operator == "diff":
                users -= other
            else:
                raise MediaDavError.from_safe("The audience combines audiences with an unknown operator")
        return users
    raise MediaDavError.from_safe("The requested audience holds an audience of an unknown kind")
