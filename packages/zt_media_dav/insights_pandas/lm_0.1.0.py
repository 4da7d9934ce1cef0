"""From the insights' counts to the published figures: rounding, the minimum sizes, shares and
affinities."""
import numpy as np
import pandas as pd


def round_counts(counts, bucket):
    """COUNTS (a sequence of integers) each replaced by the nearest multiple of BUCKET (halves
    away from zero); unchanged without a bucket."""
    counts = np.asarray(counts, dtype=np.int64)
    if not bucket:
        return counts
    return (np.floor(counts / bucket + 0.5) * bucket).astype(np.int64)


def sql_rounding(bucket):
    """The SQL function of a count that `round_counts` computes, for a connection's
    create_function."""
    return lambda count: int(round_counts([count], bucket)[0])


def describe(groups, counts, base, base_totals, min_count, round_floats_to, drop_na):
    """Per group (audience_type, reach, size) the attribute values of its users that reach
    MIN_COUNT: how many users of the group have it and their share, the share of all relevant
    users that have it (BASE over BASE_TOTALS per attribute), and the ratio of the two shares (the
    affinity). Returns {(audience_type, reach): {attribute: [entry, ...]}}."""
    frame = counts.merge(base, on=["attribute", "value"], how="left").merge(base_totals, on="attribute", how="left")
    frame = frame.merge(groups, on=["audience_type", "reach"], how="inner")
    if drop_na:
        frame = frame[frame["value"].notna()]
    frame = frame[(frame["count"] >= min_count) & (frame["size"] > 0)]
    share = frame["count"] / frame["size"]
    base_share = frame["base_count"].fillna(0) / frame["base_total"].clip(lower=1)
    frame = frame.assign(share=share.clip(upper=1.0).round(round_floats_to),
                         base_share=base_share.round(round_floats_to),
                         affinity_ratio=(share / base_share).where(base_share > 0).round(round_floats_to))
    frame = frame.sort_values(["attribute", "count", "value"], ascending=[True, False, True])
    described = {}
    for record in frame.to_dict("records"):
        key = (record["audience_type"], _reach(record["reach"]))
        described.setdefault(key, {}).setdefault(record["attribute"], []).append({
            "value": _plain(record["value"]), "count": int(record["count"]), "share": float(record["share"]),
            "base_share": float(record["base_share"]), "affinity_ratio": _plain(record["affinity_ratio"])})
    return described


def to_csv(audiences, path):
    """The described groups as one row per group and attribute value."""
    rows = [{"audience_type": a["audience_type"], "reach": a["reach"], "attribute": attribute, **entry}
            for a in audiences for attribute in ("segments", "age_group", "gender") for entry in a.get(attribute, [])]
    pd.DataFrame(rows).to_csv(path, index=False)


def _reach(value):
    return None if pd.isna(value) else int(value)


def _plain(value):
    if pd.isna(value):
        return None
    return value.item() if hasattr(value, "item") else value
