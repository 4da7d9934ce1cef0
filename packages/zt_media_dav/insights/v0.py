"""Data insights: how the users of each advertiser audience, matched into the publisher's users,
differ in their segments and demographics from all the publisher's relevant users.

The counting runs in SQL on a working database (DB_PATH) to which the nodes' databases are
attached; `insights_pandas` turns the counts into the published figures.
"""
import logging
import os

from . import db, insights_pandas, sql
from .helper import write_json
from .timing import task, timed

log = logging.getLogger(__name__)

INSIGHTS = "insights.json"
SEGMENT_KEYS = ("segment",)
DEMOGRAPHIC_KEYS = ("attribute", "value")


@task
def compute_data_insights(db_path, output_dir, overlap_path, audiences_path, matching_path, segments_path,
                          relevant_users_path, demographics_path, round_floats_to,
                          min_postmatch_postround_segment_size, min_overlap_size_in_statistics, add_noise,
                          drop_na_segments, store_results_as_csv, hide_absolute_values_from_insights=False):
    """Writes "insights.json" into OUTPUT_DIR: "audiences" (the groups and whether they are
    described), "segments" and, with demographics, "demographics" (one entry per group and
    attribute value). With STORE_RESULTS_AS_CSV the three lists are written as CSV files of the
    same names instead."""
    attach = {"overlap": overlap_path, "audiences": audiences_path, "matching": matching_path,
              "segments": segments_path, "relevant_users": relevant_users_path}
    if demographics_path is not None:
        attach["demographics"] = demographics_path
    with db.connect(db_path, attach=attach) as connection:
        with timed("tables"):
            for statement in sql.INSIGHTS_TABLES:
                connection.execute(statement)
            if demographics_path is not None:
                connection.execute(sql.DEMOGRAPHIC_USERS)
        with timed("counts"):
            audience_types = db.query(connection, sql.AUDIENCE_TYPES)["audience_type"].tolist()
            group_sizes = db.query(connection, sql.GROUP_SIZES)
            attributes = {"segments": _attribute_counts(connection, "segment_users", SEGMENT_KEYS, drop_na_segments)}
            if demographics_path is not None:
                attributes["demographics"] = _attribute_counts(connection, "demographic_users", DEMOGRAPHIC_KEYS,
                                                               False)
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


def _attribute_counts(connection, table, keys, drop_na):
    names = ", ".join(keys)
    return insights_pandas.AttributeCounts(
        keys=keys,
        counts=db.query(connection, sql.ATTRIBUTE_COUNTS.format(keys=names, table=table)),
        totals=db.query(connection, sql.ATTRIBUTE_TOTALS.format(table=table)),
        base=db.query(connection, sql.BASE_COUNTS.format(keys=names, table=table)),
        base_total=int(connection.execute(sql.BASE_TOTAL.format(table=table)).fetchone()[0]),
        drop_na=drop_na)
