"""The segmentation graph: how an audience's users are formed from the room's datasets.

Each reference becomes a node over user-id sets: the publisher's base is every user of the
matching dataset; a seed audience the publisher users matched into its audience type; a custom
audience its definition over the nodes it refers to: lookalike (the best-scored users up to its
reach), rule-based (its source filtered by attributes, then combined with other audiences by
intersection, union or difference) or remarketing (the matched users of its seed). Nodes are
evaluated once and shared by the audiences that use them.
"""
import pandas as pd

from . import audience as audiences_model
from .error import MediaDavError

OPERATORS = ("CONTAINS_ANY_OF", "CONTAINS_NONE_OF", "CONTAINS_ALL_OF", "EMPTY", "NOT_EMPTY")
COMBINATORS = ("INTERSECT", "UNION", "DIFF")


class Datasets:
    """The frames an audience can be formed from (pandas; any may be None): matching (user_id,
    matching_id), overlap (user_id, audience_type), segments (user_id, segment), demographics
    (user_id, age, gender), scores (user_id, audience_type, score)."""

    def __init__(self, matching, overlap=None, segments=None, demographics=None, scores=None):
        self.matching, self.overlap, self.segments = matching, overlap, segments
        self.demographics, self.scores = demographics, scores

    def base(self):
        return set(self.matching["user_id"])

    def attribute(self, name):
        """The values of attribute NAME per user, as a frame (user_id, value)."""
        if name == "segment" and self.segments is not None:
            return self.segments.rename(columns={"segment": "value"})[["user_id", "value"]]
        if name in ("age", "gender") and self.demographics is not None:
            return self.demographics.rename(columns={name: "value"})[["user_id", "value"]]
        raise MediaDavError.from_safe("A filter names an attribute the room does not hold")


def _seed(datasets, audience_type):
    if datasets.overlap is None:
        return set()
    return set(datasets.overlap.loc[datasets.overlap["audience_type"] == audience_type, "user_id"])


def _lookalike(datasets, audience_type, reach):
    if datasets.scores is None:
        raise MediaDavError.from_safe("Lookalike audiences need scored users")
    scored = datasets.scores[datasets.scores["audience_type"] == audience_type]
    count = int(len(scored) * reach / 100)
    return set(scored.sort_values(["score", "user_id"], ascending=[False, True])["user_id"].head(count))


def apply_filter(users, datasets, rule):
    """USERS narrowed by one filter {attribute, operator, values}."""
    operator = rule["operator"]
    if operator not in OPERATORS:
        raise MediaDavError.from_safe("Unknown filter operator")
    values = datasets.attribute(rule["attribute"])
    values = values[values["user_id"].isin(users)]
    wanted = set(rule.get("values") or ())
    has_value = set(values.loc[values["value"].notna(), "user_id"])
    if operator == "EMPTY":
        return users - has_value
    if operator == "NOT_EMPTY":
        return users & has_value
    hits = values[values["value"].isin(wanted)]
    if operator == "CONTAINS_ANY_OF":
        return users & set(hits["user_id"])
    if operator == "CONTAINS_NONE_OF":
        return users - set(hits["user_id"])
    per_user = hits.groupby("user_id")["value"].nunique()
    return users & set(per_user[per_user == len(wanted)].index)


def apply_filters(users, datasets, filters):
    """USERS narrowed by a group {booleanOp: AND | OR, filters}."""
    if not filters:
        return users
    parts = [apply_filter(users, datasets, f) for f in filters.get("filters", [])]
    if not parts:
        return users
    if filters.get("booleanOp", "AND") == "OR":
        return set().union(*parts)
    return set.intersection(*parts)


class Graph:
    """The users of each reference over DATASETS, for the custom audiences CUSTOM (by id)."""

    def __init__(self, custom, datasets):
        self.custom, self.datasets, self._users = custom, datasets, {}

    def reference(self, ref):
        return self.users(audiences_model.reference_key(ref))

    def users(self, key):
        if key not in self._users:
            if key[0] == "CUSTOM":
                audiences_model.dependencies(self.custom, key[1])  # unknown ids and cycles
            self._users[key] = self._evaluate(key)
        return self._users[key]

    def _evaluate(self, key):
        kind, name = key
        if kind == "BASE":
            return self.datasets.base()
        if kind == "SEED":
            return _seed(self.datasets, name)
        d = self.custom[name]["definition"]
        if d["kind"] == "REMARKETING":
            return set(self.reference(d["seedAudienceRef"]))
        if d["kind"] == "LOOKALIKE":
            source = audiences_model.reference_key(d["sourceRef"])
            users = _lookalike(self.datasets, source[1] if source[0] == "SEED" else name, d["reach"])
            if d.get("excludeSeedAudience"):
                users -= self.reference(d["sourceRef"])
            return users
        users = apply_filters(set(self.reference(d["sourceRef"])), self.datasets, d.get("filters"))
        for combinator in d.get("combine") or ():
            operator = combinator["operator"]
            if operator not in COMBINATORS:
                raise MediaDavError.from_safe("Unknown audience combinator")
            other = apply_filters(set(self.reference(combinator["sourceRef"])), self.datasets,
                                  combinator.get("filters"))
            users = users & other if operator == "INTERSECT" else users | other if operator == "UNION" else users - other
        return users


def audience_users(custom, datasets, audience_id):
    """The user ids of the custom audience AUDIENCE_ID, sorted, as a frame (user_id)."""
    return pd.DataFrame({"user_id": sorted(Graph(custom, datasets).users(("CUSTOM", audience_id)))})
