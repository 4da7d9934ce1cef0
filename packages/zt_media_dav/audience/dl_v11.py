"""Audiences of a media room and the references between them.

The room's audiences file ("audiences.json", version `versions.AUDIENCES_JSON_SUPPORTED_VERSION`)
lists every audience by id. An audience is one of:
- seed: an advertiser audience type as uploaded ({"kind": "SEED", "audienceType": ...});
- lookalike: users scored like a source audience, the best `reach` percent of the addressable
  users ({"kind": "LOOKALIKE", "sourceRef": ..., "reach": ..., "excludeSeedAudience": ...});
- rule-based: a source audience narrowed by attribute filters and combined with other audiences
  ({"kind": "RULE_BASED", "sourceRef": ..., "filters": ..., "combine": [...]});
- remarketing: the matched users of a seed audience ({"kind": "REMARKETING", "seedAudienceRef": ...}).
A reference names another audience by id ({"id": ...}) or all the publisher's users ("BASE").
"""
import dataclasses
import json
from typing import List, Optional

from .error import MediaDavError
from .versions import AUDIENCES_JSON_SUPPORTED_VERSION

BASE = "BASE"
KINDS = ("SEED", "LOOKALIKE", "RULE_BASED", "REMARKETING")


@dataclasses.dataclass(frozen=True)
class Audience:
    id: str
    kind: str
    definition: dict
    published: bool = False

    def references(self) -> List[str]:
        """The ids of the audiences this one is made from, in the order the definition names them."""
        d = self.definition
        refs = []
        if self.kind in ("LOOKALIKE", "RULE_BASED"):
            refs.append(reference_id(d.get("sourceRef")))
        if self.kind == "RULE_BASED":
            refs += [reference_id(c.get("sourceRef")) for c in d.get("combine") or ()]
        if self.kind == "REMARKETING":
            refs.append(reference_id(d.get("seedAudienceRef")))
        return [r for r in refs if r is not None]


def reference_id(reference) -> Optional[str]:
    """The id a reference names; None for the publisher's base."""
    if reference is None or reference == BASE:
        return None
    if isinstance(reference, dict) and "id" in reference:
        return reference["id"]
    raise MediaDavError.from_safe("An audience reference names no audience")


def parse(document) -> dict:
    """The audiences of an audiences document, by id."""
    if document.get("version") != AUDIENCES_JSON_SUPPORTED_VERSION:
        raise MediaDavError.from_safe(f"Audiences of version {AUDIENCES_JSON_SUPPORTED_VERSION} are supported")
    audiences = {}
    for entry in document.get("audiences", []):
        kind = entry.get("kind")
        if kind not in KINDS:
            raise MediaDavError.from_safe("Unknown audience kind")
        audience = Audience(entry["id"], kind, entry, bool(entry.get("published", False)))
        audiences[audience.id] = audience
    return audiences


def load(path) -> dict:
    with open(path) as f:
        return parse(json.load(f))


def dependencies(audiences, audience_id) -> List[str]:
    """Every audience that AUDIENCE_ID is made from, directly or not, each once, those it names
    first before those they name. Fails on an unknown id or a cycle."""
    order, state = [], {}

    def visit(aid):
        if aid not in audiences:
            raise MediaDavError.from_safe("An audience refers to an audience that does not exist")
        if state.get(aid) == "open":
            raise MediaDavError.from_safe("Audiences refer to each other in a cycle")
        if state.get(aid) == "done":
            return
        state[aid] = "open"
        for ref in audiences[aid].references():
            visit(ref)
        state[aid] = "done"
        if aid != audience_id:
            order.append(aid)

    visit(audience_id)
    return order


def depends_on_lookalike(audiences, audience_id) -> bool:
    return any(audiences[a].kind == "LOOKALIKE" for a in dependencies(audiences, audience_id))
