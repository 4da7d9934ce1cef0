"""Publisher data statistics: how many users each dataset of the data lab holds, whether the
datasets stay within the limits that media rooms support, and how segments and demographics are
distributed over the users, written as one JSON document."""
import json
import os

import pandas as pd

CONFIG_PATH = os.environ.get("PDS_CONFIG_PATH", "/input/datalab_config.json")
RESULT_PATH = os.environ.get("PDS_RESULT_PATH", "/output/statistics.json")

MAX_SEGMENTS = 2000
MIN_SEGMENTS = 10
MAX_AGE_VALUES = 20
MAX_GENDER_VALUES = 5
MAX_EMBEDDINGS = 200
MIN_EMBEDDINGS = 10

# The columns of each table in their published order; embeddings have "v0", "v1", ... after these.
COLUMNS = {
    "matching": ["user_id", "matching_id"],
    "segments": ["user_id", "segment"],
    "demographics": ["user_id", "age", "gender"],
    "embeddings": ["user_id", "scope"],
}
# The columns the statistics keep of each table.
KEPT = {
    "matching": ["user_id"],
    "segments": ["user_id", "segment"],
    "demographics": ["user_id", "age", "gender"],
    "embeddings": ["user_id"],
}
# The order in which tables are counted.
ORDER = ["segments", "matching", "demographics", "embeddings"]
NOT_AVAILABLE = "n/a"


def load_config():
    if not os.path.exists(CONFIG_PATH):
        raise FileNotFoundError("No data lab config provided")
    with open(CONFIG_PATH) as f:
        return json.load(f)


def read_csv(path):
    """The table at PATH as comma-separated text without a header line, every column as text."""
    with open(path) as f:
        first = f.readline()
    width = len(first.rstrip("\r\n").split(",")) if first else 0
    if width == 0:
        return pd.DataFrame(dtype=str), 0
    frame = pd.read_csv(path, header=None, names=list(range(width)), dtype=str, keep_default_na=False)
    return frame, width


def read_table(path):
    """The table at PATH and its width: through the worker's reader, else as plain CSV."""
    try:
        from zantrel_util import read_tabular_data

        frame = read_tabular_data(path)
        return frame, frame.shape[1]
    except Exception:
        return read_csv(path)


def load_table(name, path):
    frame, width = read_table(path)
    columns = list(COLUMNS[name])
    if name == "embeddings":
        columns += [f"v{i}" for i in range(width - len(columns))]
    frame = frame.set_axis(columns[:width], axis=1) if width else pd.DataFrame(columns=columns, dtype=str)
    return frame[KEPT[name]].astype(str), width


def load_tables(config):
    tables = {}
    widths = {}
    tables["segments"], widths["segments"] = load_table("segments", config["dataset_segments"]["path"])
    tables["matching"], widths["matching"] = load_table("matching", config["dataset_users"]["path"])
    if "dataset_embeddings" in config:
        tables["embeddings"], widths["embeddings"] = load_table("embeddings", config["dataset_embeddings"]["path"])
    if "dataset_demographics" in config:
        tables["demographics"], widths["demographics"] = load_table("demographics",
                                                                    config["dataset_demographics"]["path"])
    return tables, widths


def unique_users(tables):
    users = {name: set(tables[name]["user_id"]) for name in ORDER if name in tables}
    everyone = set()
    for found in users.values():
        everyone |= found
    users["all"] = everyone
    return users


def counts(users):
    return {name: len(found) for name, found in users.items()}


def considered_users(users):
    return users["embeddings"] if "embeddings" in users else users["segments"]


def check(tables, num_embeddings):
    errors = []
    segments = tables["segments"]["segment"].nunique()
    if segments > MAX_SEGMENTS:
        errors.append(f"ERROR: At most {MAX_SEGMENTS} distinct segments are supported, found {segments}.")
    if segments < MIN_SEGMENTS:
        errors.append(f"ERROR: At least {MIN_SEGMENTS} distinct segments are required, found {segments}.")
    if "demographics" in tables:
        ages = tables["demographics"]["age"].nunique()
        genders = tables["demographics"]["gender"].nunique()
        if ages > MAX_AGE_VALUES:
            errors.append(f"ERROR: At most {MAX_AGE_VALUES} distinct age values are supported, found {ages}.")
        if genders > MAX_GENDER_VALUES:
            errors.append(f"ERROR: At most {MAX_GENDER_VALUES} distinct gender values are supported, "
                          f"found {genders}.")
    if num_embeddings is not None:
        if num_embeddings > MAX_EMBEDDINGS:
            errors.append(f"ERROR: At most {MAX_EMBEDDINGS} distinct embeddings are supported, "
                          f"found {num_embeddings}.")
        if num_embeddings < MIN_EMBEDDINGS:
            errors.append(f"ERROR: At least {MIN_EMBEDDINGS} distinct embeddings are required, "
                          f"found {num_embeddings}.")
    return errors


def share(count, total):
    return round(count / total, 4) if total else 0.0


def per_user_shares(rows_per_user, total):
    """Key k: the share of users with k rows; key 0 the rest; every key up to the largest."""
    histogram = rows_per_user.value_counts().to_dict() if len(rows_per_user) else {}
    largest = max(histogram) if histogram else 0
    shares = {k: share(histogram.get(k, 0), total) for k in range(1, largest + 1)}
    return {0: round(1 - sum(shares.values()), 4), **shares}


def segments_per_user(segments, considered, matchable, matchable_total):
    rows = segments.groupby("user_id").size()
    first = per_user_shares(rows, len(considered))
    second = per_user_shares(rows[rows.index.isin(matchable)], matchable_total)
    return {str(k): [v, second.get(k, 0.0)] for k, v in first.items()}


def users_per_segment(segments, considered):
    rows = segments.groupby("segment").size()
    return {segment: share(count, len(considered)) for segment, count in rows.items()}


def demographics_shares(demographics, considered, matchable):
    frame = demographics.replace("", NOT_AVAILABLE)
    key = frame["age"] + "||" + frame["gender"]
    both = key.value_counts()
    matched = key[frame["user_id"].isin(matchable)].value_counts()
    unknown = f"{NOT_AVAILABLE}||{NOT_AVAILABLE}"
    first = {k: share(v, len(considered)) for k, v in both.items() if k != unknown}
    second = {k: share(matched.get(k, 0), len(matchable)) for k in first}
    first[unknown] = round(1 - sum(first.values()), 4)
    second[unknown] = round(1 - sum(second.values()), 4)
    return {k: [first[k], second[k]] for k in first}


def compute_statistics(config):
    tables, widths = load_tables(config)
    num_embeddings = widths["embeddings"] - 2 if "embeddings" in widths else None
    original = unique_users(tables)
    considered = considered_users(original)
    reduced = {name: frame[frame["user_id"].isin(considered)] for name, frame in tables.items()}
    filtered = unique_users(reduced)
    result = {
        "errors": check(reduced, num_embeddings),
        "original_number_of_unique_users": counts(original),
        "filtered_number_of_unique_users": counts(filtered),
        "segments_per_user_distributions": None,
        "share_of_users_per_segment_distribution": None,
        "demographics_distributions": None,
    }
    if result["errors"]:
        return result
    matchable = filtered["matching"]
    matchable_total = len(matchable)
    result["segments_per_user_distributions"] = segments_per_user(
        reduced["segments"], considered, matchable, matchable_total) or None
    result["share_of_users_per_segment_distribution"] = users_per_segment(reduced["segments"], considered) or None
    if "demographics" in reduced:
        result["demographics_distributions"] = demographics_shares(reduced["demographics"], considered,
                                                                   matchable) or None
    return result


if __name__ == "__main__":
    statistics = compute_statistics(load_config())
    with open(RESULT_PATH, "w") as f:
        json.dump(statistics, f)
