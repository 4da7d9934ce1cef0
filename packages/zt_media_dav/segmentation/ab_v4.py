"""The attributes by which rule-based audiences select users, and their filters.

A user's attribute is a set of texts: the user's segments ("segment", from the segments table),
or the one value of a demographic attribute ("age", "gender", from the demographics table). A
user without a value has the empty set.
"""
import os

from . import utils
from .error import MediaDavError

SEGMENT = "segment"
DEMOGRAPHICS = ("age", "gender")


class Attributes:
    """The attribute values of the room's users, read from the tables that exist."""

    def __init__(self, ss, segments_path=None, demographics_path=None):
        self._values = {}
        if segments_path is not None and os.path.exists(segments_path):
            segments = utils.read_table(ss, segments_path).dropna()
            self._values[SEGMENT] = segments.groupby("user_id")["segment"].agg(lambda s: set(map(str, s))).to_dict()
        if demographics_path is not None and os.path.exists(demographics_path):
            demographics = utils.read_table(ss, demographics_path)
            for name in DEMOGRAPHICS:
                known = demographics[demographics[name].notna()]
                self._values[name] = {u: {str(v)} for u, v in zip(known["user_id"], known[name])}

    def of(self, attribute):
        """User id -> set of values of ATTRIBUTE. An attribute of a table the room lacks fails
        with a message every participant may read."""
        if attribute in self._values:
            return self._values[attribute]
        if attribute == SEGMENT:
            raise MediaDavError.from_safe("The audience filters on segments, but the room has no segments data")
        if attribute in DEMOGRAPHICS:
            raise MediaDavError.from_safe("The audience filters on demographics, but the room has no demographics data")
        raise MediaDavError.from_safe("The audience filters on an attribute that the room does not know")


def _matches(values, operator, wanted):
    wanted = set(wanted or ())
    if operator == "contains_any_of":
        return bool(values & wanted)
    if operator == "contains_none_of":
        return not values & wanted
    if operator == "contains_all_of":
        return wanted <= values
    if operator == "empty":
        return not values
    if operator == "not_empty":
        return bool(values)
    raise MediaDavError.from_safe("The audience has a filter with an unknown operator")


def apply_filters(users, filters, attributes):
    """The users of USERS (a set) that the audience FILTERS ({boolean_op, filters}) select; no
    filters select every user."""
    if not filters or not filters.get("filters"):
        return set(users)
    tests = []
    for f in filters["filters"]:
        values = attributes.of(f["attribute"])
        tests.append(lambda user, f=f, values=values: _matches(values.get(user, set()), f["operator"], f.get("values")))
    combine = all if filters.get("boolean_op", "and") == "and" else any
    return {user for user in users if combine(test(user) for test in tests)}
