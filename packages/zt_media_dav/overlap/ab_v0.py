"""Overlap of the advertiser's audiences with the publisher's users, and its statistics."""
import logging
import os

import pandas as pd

from . import utils
from .helper import noisy, read_json, write_json
from .rounding import round_audience_size
from .timing import task, timed

log = logging.getLogger(__name__)

OVERLAP = "overlap.parquet"
METADATA = "overlap.metadata.json"
STATISTICS = "overlap_statistics.json"


@task
def overlap_basic(audiences_path, matching_path, output_dir, temp_dir, add_noise, ss):
    """Writes the dataset overlap (user_id, audience_type): each publisher user matched into an
    advertiser audience, once per audience type; and "overlap.metadata.json", for each audience
    type the advertiser's matching ids ("advertiser_count") and the overlap's users
    ("overlap_count"), noisy with ADD_NOISE."""
    audiences = utils.read_table(ss, audiences_path)
    matching = utils.read_table(ss, matching_path)
    with timed("overlap"):
        overlap = (audiences.merge(matching, on="matching_id")[["user_id", "audience_type"]]
                   .drop_duplicates().sort_values(["audience_type", "user_id"]).reset_index(drop=True))
    utils.write_table(ss, overlap, output_dir, OVERLAP, temp_dir)
    types = sorted(audiences["audience_type"].unique())
    counts = [[audiences.loc[audiences["audience_type"] == t, "matching_id"].nunique(),
               int((overlap["audience_type"] == t).sum())] for t in types]
    if add_noise and counts:
        counts = noisy(counts).tolist()
    write_json(os.path.join(output_dir, METADATA), {"audiences": {
        t: {"advertiser_count": int(a), "overlap_count": int(o)} for t, (a, o) in zip(types, counts)}})
    log.info("overlap of %d audience types", len(types))


@task
def overlap_statistics(output_dir, overlap_dir, hide_absolute_values_from_insights):
    """Writes "overlap_statistics.json": per audience type its rounded sizes and the share of
    the advertiser's ids that reach a publisher user; only the share where absolute values are
    hidden."""
    metadata = read_json(os.path.join(overlap_dir, METADATA))["audiences"]
    entries = []
    for audience_type, counts in sorted(metadata.items()):
        ratio = round(min(counts["overlap_count"] / max(counts["advertiser_count"], 1), 1.0), 3)
        entry = {"audience_type": audience_type, "advertiser_size": None, "overlap_size": None,
                 "overlap_ratio": ratio}
        if not hide_absolute_values_from_insights:
            entry.update(advertiser_size=round_audience_size(counts["advertiser_count"]),
                         overlap_size=round_audience_size(counts["overlap_count"]))
        entries.append(entry)
    write_json(os.path.join(output_dir, STATISTICS), {"overlap_statistics": entries})


def overlap_frame(ss, overlap_dir):
    path = os.path.join(overlap_dir, OVERLAP)
    return utils.read_table(ss, path) if os.path.exists(path) else pd.DataFrame(columns=["user_id", "audience_type"])
