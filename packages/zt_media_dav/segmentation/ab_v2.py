"""The users of a requested audience: its user list, which the estimates, the downloads and the
lookalike scoring read.

The users of an audience follow from its kind: an advertiser audience holds the publisher's users
matched into its audience type (the overlap); a lookalike audience the best-scored share
("reach", in percent) of the users scored against its seed, with the seed's own users where the
audience keeps them ("exclude_seed_audience" false); a rule-based audience its source's
users that pass its filters, combined in order with the users of further audiences (each
filtered too) by intersection, union or difference. ALL_PUBLISHER_USERS are the relevant users.
Filters test the users' attributes: "segments" (a user's segments) or a demographic column
("age", "gender").
"""
import logging
import math
import os

import pandas as pd

from . import utils
from .audience import ALL_PUBLISHER_USERS
from .error import MediaDavError
from .helper import write_json
from .timing import task, timed

log = logging.getLogger(__name__)

USERS = "users.parquet"
METADATA = "users.metadata.json"
SCORES = "scored_users.parquet"  # user_id, score: the users scored against the seed


class Tables:
    """The datasets an audience's users are taken from, read once each when first needed."""

    def __init__(self, ss, overlap_path, demographics_path, segments_path, relevant_users_path, scored_users_dir):
        self.ss, self._frames = ss, {}
        self._paths = {"overlap": overlap_path, "demographics": demographics_path, "segments": segments_path,
                       "relevant_users": relevant_users_path}
        self.scored_users_dir = scored_users_dir

    def frame(self, name, columns):
        if name not in self._frames:
            path = self._paths[name]
            if path is not None and os.path.exists(path):
                self._frames[name] = utils.read_table(self.ss, path)
            else:
                self._frames[name] = pd.DataFrame(columns=columns, dtype=str)
        return self._frames[name]

    def scores(self):
        if "scores" not in self._frames:
            if self.scored_users_dir is None or not os.path.isdir(self.scored_users_dir):
                raise MediaDavError.from_safe("A lookalike audience needs the scored users of its seed audience")
            self._frames["scores"] = read_scores(self.ss, self.scored_users_dir)
        return self._frames["scores"]

    def seed(self, audience):
        """The users of the seed of the lookalike AUDIENCE, as the scoring kept them."""
        from .score_users import seed_users
        self.scores()
        return seed_users(self.ss, self.scored_users_dir, audience)

    def published(self, name):
        path = self._paths[name]
        return path is not None and os.path.exists(path)

    def attribute_values(self, attribute):
        """Each user's set of values of ATTRIBUTE. A filter on data the publisher did not publish
        is refused: it would pass or fail every user alike."""
        table = "segments" if attribute == "segments" else "demographics"
        if not self.published(table):
            raise MediaDavError.from_safe(
                f"The requested audience filters on {table}, but the room has no {table} data")
        if attribute == "segments":
            frame = self.frame("segments", ["user_id", "segment"]).dropna()
            return frame.groupby("user_id")["segment"].agg(set).to_dict()
        frame = self.frame("demographics", ["user_id", "age", "gender"])
        if attribute not in frame.columns or attribute == "user_id":
            raise MediaDavError.from_safe("An audience filters on an attribute the room does not have")
        frame = frame[["user_id", attribute]].dropna()
        return {user: {str(value)} for user, value in zip(frame["user_id"], frame[attribute])}


def read_scores(ss, scored_users_dir):
    """The scored users in SCORED_USERS_DIR, best first."""
    scores = utils.read_table(ss, os.path.join(scored_users_dir, SCORES))
    return scores.sort_values(["score", "user_id"], ascending=[False, True], kind="stable")


def passes(values, audience_filter):
    operator, wanted = audience_filter["operator"], set(audience_filter.get("values") or ())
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
    raise MediaDavError.from_safe("An audience filter has an unknown operator")


def apply_filters(users, filters, tables):
    if not filters or not filters.get("filters"):
        return users
    tests = [(f, tables.attribute_values(f["attribute"])) for f in filters["filters"]]
    combine = all if filters.get("boolean_op", "and") == "and" else any
    return {u for u in users if combine(passes(values.get(u, set()), f) for f, values in tests)}


def lookalike_users(audience, scores):
    """The best-scored REACH percent of the scored users."""
    count = math.floor(len(scores) * audience["reach"] / 100)
    return set(scores["user_id"].head(count))


def users_of(audience_id, requested_audience, tables, seen=()):
    """The users of the audience AUDIENCE_ID of the request."""
    if audience_id == ALL_PUBLISHER_USERS:
        return set(tables.frame("relevant_users", ["user_id"])["user_id"])
    if audience_id in seen:
        raise MediaDavError.from_safe("The requested audience refers to itself")
    audience = requested_audience.audience(audience_id)
    kind, seen = audience["kind"], (*seen, audience_id)
    if kind == "advertiser":
        overlap = tables.frame("overlap", ["user_id", "audience_type"])
        return set(overlap.loc[overlap["audience_type"] == audience["audience_type"], "user_id"])
    if kind == "lookalike":
        # The scored users are the relevant users outside the seed.
        seed = tables.seed(audience)
        users = lookalike_users(audience, tables.scores())
        return users | seed if audience.get("exclude_seed_audience") is False else users
    users = apply_filters(users_of(audience["source_ref"], requested_audience, tables, seen),
                          audience.get("filters"), tables)
    for combinator in audience.get("combine") or ():
        other = apply_filters(users_of(combinator["source_ref"], requested_audience, tables, seen),
                              combinator.get("filters"), tables)
        operator = combinator["operator"]
        users = users & other if operator == "intersect" else users | other if operator == "union" else users - other
    return users


@task
def create_audience_user_list(requested_audience, overlap_path, demographics_path, segments_path,
                              relevant_users_path, output_dir, temp_dir, ss, scored_users_dir=None):
    """Writes the users of the requested audience as the dataset "users.parquet" (user_id) and
    their count and audience as "users.metadata.json"."""
    tables = Tables(ss, overlap_path, demographics_path, segments_path, relevant_users_path, scored_users_dir)
    with timed("users"):
        users = sorted(users_of(requested_audience.target_ref, requested_audience, tables))
    utils.write_table(ss, pd.DataFrame({"user_id": pd.Series(users, dtype=str)}), output_dir, USERS, temp_dir)
    write_json(os.path.join(output_dir, METADATA),
               {"audience_id": requested_audience.target_ref, "kind": requested_audience.target["kind"],
                "count": len(users)})
    log.info("%d users in the requested audience", len(users))
