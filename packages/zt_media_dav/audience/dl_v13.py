"""Audiences of a media room and the references between them.

The room keeps its custom audiences immutable, each in its serialised form (the API's
`CustomAudience`: an id, a name, who made it and when, and a definition), beside the seed
audiences the advertiser uploaded (the API's `SeedAudience`, by audience type). A definition is
lookalike (users scored like a source audience, the best `reach` percent), rule-based (a source
narrowed by attribute filters and combined with other audiences) or remarketing (the matched
users of a seed audience). A reference names the publisher's base ({"kind": "BASE"}), a custom
audience ({"kind": "CUSTOM", "id": ...}) or a seed audience ({"kind": "SEED", "audienceType": ...}).
"""
import json
from typing import Dict, List

from zt_media_dav_api import CustomAudience, SeedAudience, dump, validate

from .error import MediaDavError

BASE = ("BASE", None)


def reference_key(reference):
    """("BASE", None), ("CUSTOM", id) or ("SEED", audience type)."""
    kind = reference.get("kind")
    if kind == "BASE":
        return BASE
    if kind == "CUSTOM":
        return ("CUSTOM", reference["id"])
    if kind == "SEED":
        return ("SEED", reference["audienceType"])
    raise MediaDavError.from_safe("An audience reference of an unknown kind")


def parse_custom_audiences(serialised) -> Dict[str, dict]:
    """The custom audiences of their serialised forms (texts or mappings), by id, each as the
    API's model validates and writes it."""
    audiences = {}
    for entry in serialised:
        data = json.loads(entry) if isinstance(entry, str) else entry
        try:
            audience = dump(validate(CustomAudience, data))
        except ValueError:
            raise MediaDavError.from_safe("A custom audience is not a valid audience")
        audiences[audience["id"]] = audience
    return audiences


def parse_seed_audiences(serialised) -> Dict[str, dict]:
    seeds = {}
    for entry in serialised:
        seed = dump(validate(SeedAudience, json.loads(entry) if isinstance(entry, str) else entry))
        seeds[seed["audienceType"]] = seed
    return seeds


def references(definition) -> List[tuple]:
    kind = definition["kind"]
    if kind == "REMARKETING":
        return [reference_key(definition["seedAudienceRef"])]
    refs = [reference_key(definition["sourceRef"])]
    if kind == "RULE_BASED":
        refs += [reference_key(c["sourceRef"]) for c in definition.get("combine") or ()]
    return refs


def dependencies(custom, audience_id) -> List[tuple]:
    """Every audience that the custom audience AUDIENCE_ID is made from, each once, those it names
    before those they name. An unknown custom audience or a cycle fails."""
    order, state = [], {}

    def visit(key):
        if key[0] != "CUSTOM":
            if key not in order:
                order.append(key)
            return
        if key[1] not in custom:
            raise MediaDavError.from_safe("An audience refers to a custom audience that does not exist")
        if state.get(key) == "open":
            raise MediaDavError.from_safe("Audiences refer to each other in a cycle")
        if state.get(key) == "done":
            return
        state[key] = "open"
        for ref in references(custom[key[1]]["definition"]):
            visit(ref)
        state[key] = "done"
        if key[1] != audience_id:
            order.append(key)

    visit(("CUSTOM", audience_id))
    return order


def depends_on_lookalike(custom, audience_id) -> bool:
    keys = [("CUSTOM", audience_id)] + dependencies(custom, audience_id)
    return any(k[0] == "CUSTOM" and custom[k[1]]["definition"]["kind"] == "LOOKALIKE" for k in keys)
