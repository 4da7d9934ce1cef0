"""Overlap of the advertiser's audiences with the publisher's users, and what every participant
may read of it."""
import os

import pandas as pd

from . import utils
from .helper import noisy, read_json, write_json
from .rounding import round_audience_size
from .timing import task

OVERLAP = "overlap.parquet"
METADATA = "overlap.metadata.json"
STATISTICS = "overlap_statistics.json"


@task
def overlap_basic(audiences_path, matching_path, output_dir, temp_dir, add_noise, ss):
    """Writes the dataset "overlap.parquet" (user_id, audience_type): each publisher user matched
    into an advertiser audience, once per audience type; and "overlap.metadata.json" with, per
    audience type, the advertiser's matching ids and the overlap's users (noisy when ADD_NOISE)."""
    audiences = utils.read_table(ss, audiences_path).dropna()
    matching = utils.read_table(ss, matching_path).dropna()
    overlap = (audiences.merge(matching, on="matching_id")[["user_id", "audience_type"]]
               .drop_duplicates().sort_values(["audience_type", "user_id"]).reset_index(drop=True))
    utils.write_table(ss, overlap, output_dir, OVERLAP, temp_dir)
    sizes = pd.DataFrame({"audience_type": sorted(audiences["audience_type"].unique())})
    sizes["advertiser_count"] = sizes["audience_type"].map(audiences.groupby("audience_type")["matching_id"].nunique())
    sizes["overlap_count"] = sizes["audience_type"].map(overlap.groupby("audience_type")["user_id"].nunique()).fillna(0)
    counts = sizes[["advertiser_count", "overlap_count"]].to_numpy()
    if add_noise:
        counts = noisy(counts)
    write_json(os.path.join(output_dir, METADATA), {"audiences": {
        t: {"advertiser_count": int(a), "overlap_count": int(o)} for t, (a, o) in zip(sizes["audience_type"], counts)}})


@task
def overlap_statistics(output_dir, overlap_dir, hide_absolute_values_from_insights):
    """Writes "overlap_statistics.json": per audience type the rounded sizes (none when absolute
    values are hidden) and the share of the advertiser's audience that the publisher reaches."""
    audiences = read_json(os.path.join(overlap_dir, METADATA))["audiences"]
    entries = []
    for audience_type in sorted(audiences):
        advertiser, overlap = audiences[audience_type]["advertiser_count"], audiences[audience_type]["overlap_count"]
        entries.append({
            "audience_type": audience_type,
            "advertiser_size": None if hide_absolute_values_from_insights else round_audience_size(advertiser),
            "overlap_size": None if hide_absolute_values_from_insights else round_audience_size(overlap),
            "overlap_share": round(min(overlap / advertiser, 1.0), 2) if advertiser else 0.0,
        })
    write_json(os.path.join(output_dir, STATISTICS), {"overlap_statistics": entries})
