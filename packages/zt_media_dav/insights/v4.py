"""Data insights: how the users of each advertiser audience, matched into the publisher's users,
differ in their segments and demographics from all the publisher's relevant users.

The counting runs in Spark SQL on the nodes' datasets; `insights_pandas` turns the counts into the
published figures.
"""
import logging
import os

from . import insights_pandas, utils
from .helper import write_json
from .timing import task, timed

log = logging.getLogger(__name__)

INSIGHTS = "insights.json"
SEGMENT_KEYS = ("segment",)
DEMOGRAPHIC_KEYS = ("attribute", "value")

# The groups described: each audience type's overlap users, and every matched user under the
# audience type NULL.
GROUP_USERS = """
SELECT user_id, audience_type FROM overlap
UNION ALL SELECT DISTINCT user_id, NULL AS audience_type FROM overlap
"""
SEGMENT_USERS = """
SELECT DISTINCT s.user_id AS user_id, s.segment AS segment
FROM segments AS s JOIN relevant_users AS r ON r.user_id = s.user_id
"""
# Demographics in long form, one row per user and attribute ("age_group", "gender"), NULL for an
# unknown value: each attribute is described on its own, as the cells of both together are small.
# The age group is the age as published: the data lab's bucket, such as "25-34".
DEMOGRAPHIC_USERS = """
SELECT d.user_id AS user_id, 'age_group' AS attribute, d.age AS value
FROM demographics AS d JOIN relevant_users AS r ON r.user_id = d.user_id
UNION ALL
SELECT d.user_id, 'gender', d.gender
FROM demographics AS d JOIN relevant_users AS r ON r.user_id = d.user_id
"""
AUDIENCE_TYPES = "SELECT DISTINCT audience_type FROM audiences ORDER BY audience_type"
GROUP_SIZES = "SELECT audience_type, COUNT(DISTINCT user_id) AS size FROM group_users GROUP BY audience_type"
# Per attribute view ("segment_users" or "demographic_users") and its key columns: the users of
# each group and key, the users of each group that have the attribute, and the same over all
# relevant users (the base).
ATTRIBUTE_COUNTS = """
SELECT g.audience_type AS audience_type, {keys}, COUNT(DISTINCT g.user_id) AS count
FROM group_users AS g JOIN {table} AS t ON t.user_id = g.user_id
GROUP BY g.audience_type, {keys}
"""
ATTRIBUTE_TOTALS = """
SELECT g.audience_type AS audience_type, COUNT(DISTINCT g.user_id) AS total
FROM group_users AS g WHERE g.user_id IN (SELECT user_id FROM {table})
GROUP BY g.audience_type
"""
BASE_COUNTS = "SELECT {keys}, COUNT(DISTINCT user_id) AS base_count FROM {table} GROUP BY {keys}"
BASE_TOTAL = "SELECT COUNT(DISTINCT user_id) AS base_total FROM {table}"


@task
def compute_data_insights(output_dir, ss, overlap_path, audiences_path, matching_path, segments_path,
                          relevant_users_path, demographics_path, round_floats_to,
                          min_postmatch_postround_segment_size, min_overlap_size_in_statistics, add_noise,
                          drop_na_segments, store_results_as_csv, hide_absolute_values_from_insights=False):
    """Writes "insights.json" into OUTPUT_DIR: "audiences" (the groups and whether they are
    described), "segments" and, with demographics, "demographics" (one entry per group and
    attribute value). With STORE_RESULTS_AS_CSV the three lists are written as CSV files of the
    same names instead. The matching table is not read: the overlap holds every matched user."""
    views = {"overlap": overlap_path, "audiences": audiences_path, "segments": segments_path,
             "relevant_users": relevant_users_path}
    if demographics_path is not None:
        views["demographics"] = demographics_path
    utils.register(ss, **views)
    with timed("views"):
        ss.sql(GROUP_USERS).createOrReplaceTempView("group_users")
        ss.sql(SEGMENT_USERS).createOrReplaceTempView("segment_users")
        if demographics_path is not None:
            ss.sql(DEMOGRAPHIC_USERS).createOrReplaceTempView("demographic_users")
    with timed("counts"):
        audience_types = utils.query(ss, AUDIENCE_TYPES)["audience_type"].tolist()
        group_sizes = utils.query(ss, GROUP_SIZES)
        attributes = {"segments": _attribute_counts(ss, "segment_users", SEGMENT_KEYS, drop_na_segments)}
        if demographics_path is not None:
            attributes["demographics"] = _attribute_counts(ss, "demographic_users", DEMOGRAPHIC_KEYS, False)
    settings = insights_pandas.Settings(
        round_floats_to=round_floats_to, min_size=min_postmatch_postround_segment_size,
        min_overlap_size=min_overlap_size_in_statistics, add_noise=add_noise,
        hide_absolute_values=hide_absolute_values_from_insights)
    results = insights_pandas.insights(audience_types, group_sizes, attributes, settings)
    if store_results_as_csv:
        for name, rows in results.items():
            insights_pandas.to_csv(rows, os.path.join(output_dir, f"{name}.csv"))
    else:
        write_json(os.path.join(output_dir, INSIGHTS), results)
    log.info("insights of %d groups", sum(a["is_described"] for a in results["audiences"]))


def _attribute_counts(ss, table, keys, drop_na):
    names = ", ".join(keys)
    return insights_pandas.AttributeCounts(
        keys=keys,
        counts=utils.query(ss, ATTRIBUTE_COUNTS.format(keys=names, table=table)),
        totals=utils.query(ss, ATTRIBUTE_TOTALS.format(table=table)),
        base=utils.query(ss, BASE_COUNTS.format(keys=names, table=table)),
        base_total=int(utils.query(ss, BASE_TOTAL.format(table=table))["base_total"][0]),
        drop_na=drop_na)
