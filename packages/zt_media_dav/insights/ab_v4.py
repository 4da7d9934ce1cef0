"""Data insights of the matched audiences: how the users of each audience type are spread over
the publisher's segments and demographics, compared with all relevant users."""
import os

import pandas as pd

from . import insights_pandas, utils
from .helper import write_json
from .timing import task, timed

INSIGHTS = "insights.json"


def _counts(overlap, relevant, table, keys, drop_na):
    """The AttributeCounts of TABLE (user_id and KEYS) over the overlap's groups and over every
    matched user (the group None)."""
    groups = pd.concat([overlap, overlap[["user_id"]].drop_duplicates().assign(audience_type=None)])
    joined = groups.merge(table, on="user_id")
    counts = (joined.groupby(["audience_type"] + keys, dropna=False)["user_id"].nunique()
              .rename("count").reset_index())
    totals = joined.groupby("audience_type", dropna=False)["user_id"].nunique().rename("total").reset_index()
    base_rows = table[table["user_id"].isin(relevant)]
    base = base_rows.groupby(keys, dropna=False)["user_id"].nunique().rename("base_count").reset_index()
    return insights_pandas.AttributeCounts(tuple(keys), counts, totals, base, base_rows["user_id"].nunique(), drop_na)


@task
def compute_data_insights(output_dir, ss, overlap_path, matching_path, segments_path, relevant_users_path,
                          demographics_path, round_floats_to, audience_rounding_factor, segment_rounding_factor,
                          add_noise, drop_na_segments, store_results_as_csv, hide_absolute_values_from_insights):
    """Writes "insights.json" ({"audiences": [...], "segments": [...], "demographics": [...]}, see
    insights_pandas): groups smaller than AUDIENCE_ROUNDING_FACTOR are not described, attribute
    values held by fewer users than SEGMENT_ROUNDING_FACTOR are not shown. With
    STORE_RESULTS_AS_CSV also one CSV file per attribute."""
    with timed("read"):
        overlap = utils.read_table(ss, overlap_path)
        relevant = set(utils.read_table(ss, relevant_users_path)["user_id"])
        # Only users the matching table still knows are described.
        overlap = overlap[overlap["user_id"].isin(set(utils.read_table(ss, matching_path)["user_id"]))]
        attributes = {"segments": _counts(overlap, relevant, utils.read_table(ss, segments_path)[["user_id", "segment"]],
                                          ["segment"], drop_na_segments)}
        if demographics_path is not None and os.path.exists(demographics_path):
            demographics = utils.read_table(ss, demographics_path)[["user_id", "age", "gender"]]
            attributes["demographics"] = _counts(overlap, relevant, demographics, ["age", "gender"], False)
    settings = insights_pandas.Settings(round_floats_to=round_floats_to, min_size=segment_rounding_factor,
                                        min_overlap_size=audience_rounding_factor, add_noise=add_noise,
                                        hide_absolute_values=hide_absolute_values_from_insights)
    group_sizes = overlap.groupby("audience_type")["user_id"].nunique().rename("size").reset_index()
    results = insights_pandas.insights(sorted(overlap["audience_type"].unique()), group_sizes, attributes, settings)
    write_json(os.path.join(output_dir, INSIGHTS), results)
    if store_results_as_csv:
        for name, rows in results.items():
            insights_pandas.to_csv(rows, os.path.join(output_dir, name + ".csv"))
