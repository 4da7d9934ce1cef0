"""The insights: how the users of each advertiser audience differ from all relevant users in
their segments and demographics."""
import csv
import logging
import os

from . import utils
from .helper import noisy, write_json
from .rounding import round_to
from .timing import task

log = logging.getLogger(__name__)

INSIGHTS = "insights.json"


def _rows(frame, column, group, base, add_noise, drop_na):
    frame = frame[["user_id", column]]
    if drop_na:
        frame = frame.dropna()
    frame = frame[frame["user_id"].isin(base)].drop_duplicates()
    values = sorted(frame[column].dropna().astype(str).unique())
    by_value = frame.groupby(frame[column].astype(str))["user_id"].agg(set)
    counts = [[len(by_value[v] & group), len(by_value[v])] for v in values]
    if add_noise and counts:
        counts = noisy(counts).tolist()
    return values, counts


@task
def compute_data_insights(output_dir, ss, overlap_path, matching_path, segments_path, relevant_users_path,
                          demographics_path, round_floats_to, audience_rounding_factor, segment_rounding_factor,
                          add_noise, drop_na_segments, store_results_as_csv, hide_absolute_values_from_insights):
    """Writes "insights.json": per audience type of the overlap its size, and per segment and per
    demographic value its share among the audience's relevant users, its share among all relevant
    users and their ratio (counts rounded, or null where absolute values are hidden)."""
    matched = set(utils.read_table(ss, matching_path)["user_id"])
    base = set(utils.read_table(ss, relevant_users_path)["user_id"]) & matched
    overlap = utils.read_table(ss, overlap_path)
    tables = [("segment", utils.read_table(ss, segments_path), "segment", drop_na_segments)]
    if demographics_path is not None:
        demographics = utils.read_table(ss, demographics_path)
        tables += [(c, demographics, c, True) for c in demographics.columns if c != "user_id"]
    hide = hide_absolute_values_from_insights
    audiences, attributes = [], []
    for audience_type in sorted(overlap["audience_type"].unique()):
        group = set(overlap.loc[overlap["audience_type"] == audience_type, "user_id"]) & base
        audiences.append({"audience_type": audience_type,
                          "size": None if hide else round_to(len(group), audience_rounding_factor)})
        for attribute, frame, column, drop_na in tables:
            values, counts = _rows(frame, column, group, base, add_noise, drop_na)
            for value, (count, base_count) in zip(values, counts):
                share = count / len(group) if group else 0.0
                base_share = base_count / len(base) if base else 0.0
                attributes.append({
                    "audience_type": audience_type, "attribute": attribute, "value": value,
                    "share": round(share, round_floats_to), "base_share": round(base_share, round_floats_to),
                    "affinity_ratio": round(share / base_share, round_floats_to) if base_share else None,
                    "count": None if hide else round_to(count, segment_rounding_factor),
                })
    write_json(os.path.join(output_dir, INSIGHTS), {"audiences": audiences, "attributes": attributes})
    if store_results_as_csv and attributes:
        with open(os.path.join(output_dir, "insights.csv"), "w", newline="") as f:
            writer = csv.DictWriter(f, fieldnames=list(attributes[0]))
            writer.writeheader()
            writer.writerows(attributes)
    log.info("insights of %d audience types", len(audiences))
