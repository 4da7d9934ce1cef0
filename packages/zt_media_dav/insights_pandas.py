"""From the insights' counts to the published figures: noise, rounding, the minimum sizes,
shares and affinities, hidden absolute values."""
from dataclasses import dataclass
from typing import Tuple

import numpy as np
import pandas as pd

from .helper import noisy

# Published counts are rounded to a multiple of this (after the noise).
COUNT_ROUNDING = 10


@dataclass(frozen=True)
class Settings:
    round_floats_to: int
    min_size: int          # smallest published count of a group and attribute value
    min_overlap_size: int  # smallest group that is described at all
    add_noise: bool
    hide_absolute_values: bool


@dataclass
class AttributeCounts:
    """Counts of one attribute table. The group (audience_type) NULL is every matched user."""
    keys: Tuple[str, ...]
    counts: pd.DataFrame  # audience_type, keys, count: users of the group with that value
    totals: pd.DataFrame  # audience_type, total: users of the group with any value
    base: pd.DataFrame    # keys, base_count: relevant users with that value
    base_total: int       # relevant users with any value
    drop_na: bool         # leave out a missing attribute value


def published(counts, settings):
    counts = np.asarray(counts, dtype=np.int64)
    if settings.add_noise:
        counts = noisy(counts)
    return (np.round(counts / COUNT_ROUNDING) * COUNT_ROUNDING).astype(np.int64)


def insights(audience_types, group_sizes, attributes, settings):
    """{"audiences": [...], then one list per attribute}, as described in `insights`."""
    sizes = group_sizes.assign(size=published(group_sizes["size"], settings))
    size_of = {_group(t): s for t, s in zip(sizes["audience_type"], sizes["size"])}
    described = {g for g, s in size_of.items() if s >= settings.min_overlap_size}
    summary = []
    for group in [None] + list(audience_types):
        shown = group in described
        size = size_of.get(group, 0) if shown and not settings.hide_absolute_values else None
        summary.append({"audience_type": group, "overlap_size": None if size is None else int(size),
                        "is_described": shown})
    results = {"audiences": summary}
    for name, attribute in attributes.items():
        results[name] = describe(attribute, described, settings)
    return results


def describe(attribute, described, settings):
    """One entry per described group and attribute value: count and share of the group's users
    with that value, the same over all relevant users, and their ratio (the affinity)."""
    keys = list(attribute.keys)
    frame = attribute.counts.assign(audience_type=attribute.counts["audience_type"].map(_group))
    frame = frame[frame["audience_type"].isin(described) | (frame["audience_type"].isna() & (None in described))]
    if attribute.drop_na:
        frame = frame.dropna(subset=keys)
    totals = attribute.totals.assign(audience_type=attribute.totals["audience_type"].map(_group))
    frame = frame.merge(totals, on="audience_type", how="left").merge(attribute.base, on=keys, how="left")
    frame = frame.fillna({"total": 0, "base_count": 0})
    for column in ("count", "total", "base_count"):
        frame[column] = published(frame[column], settings)
    base_total = max(int(published([attribute.base_total], settings)[0]), 1)
    frame = frame[frame["count"] >= settings.min_size]
    share = frame["count"] / frame["total"].clip(lower=1)
    base_share = frame["base_count"] / base_total
    frame = frame.assign(share=share, base_share=base_share,
                         affinity_ratio=(share / base_share).where(base_share > 0))
    frame = frame.round({"share": settings.round_floats_to, "base_share": settings.round_floats_to,
                         "affinity_ratio": settings.round_floats_to})
    frame = frame.sort_values(["audience_type"] + keys, na_position="first")
    rows = []
    for record in frame.to_dict("records"):
        row = {"audience_type": record["audience_type"]}
        row.update((key, _value(record[key])) for key in keys)
        row.update(count=None if settings.hide_absolute_values else int(record["count"]),
                   share=record["share"],
                   base_count=None if settings.hide_absolute_values else int(record["base_count"]),
                   base_share=record["base_share"],
                   affinity_ratio=_value(record["affinity_ratio"]))
        rows.append(row)
    return rows


def to_csv(rows, path):
    pd.DataFrame(rows).to_csv(path, index=False)


def _group(audience_type):
    return None if pd.isna(audience_type) else audience_type


def _value(value):
    return None if pd.isna(value) else value
