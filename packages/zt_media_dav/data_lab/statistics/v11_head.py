"""Statistics of a data lab's datasets.

A data lab room runs `compute_statistics` over its validated datasets: how many distinct users each
dataset holds, how many remain once every dataset is restricted to the users of the richest one
(embeddings, else segments, else matching: the considered users), whether the datasets stay within
the supported limits and, when they do, the distributions of segments per user, of users per
segment and of demographic buckets, over all considered users and over those that are also
matchable. Problems of the data are reported in "errors"; only a dataset of the wrong layout fails
the run.

Every frame a step keeps goes to disk: the datasets can be larger than the container's memory.
"""
import dataclasses
import functools
import json
from typing import Optional, TypedDict

from pyspark import StorageLevel
from pyspark.sql import functions as F

from ..error import MediaDavError
from ..timing import timed, with_timer_report

NOT_AVAILABLE = "n/a"
BUCKET_SEPARATOR = "||"
SHARE_DECIMALS = 4

LAYOUTS = {
    "matching": ["user_id", "matching_id"],
    "segments": ["user_id", "segment"],
    "demographics": ["user_id", "age", "gender"],
    "embeddings": ["user_id", "scope"],  # then "e0" to "e{n-1}"
}
LAYOUT_ERRORS = {
    "matching": "Matching file did not have the expected column names",
    "segments": "Segments file did not have the expected column names",
    "demographics": "Demographics file did not have the expected column names",
    "embeddings": "Embeddings file did not have the expected column names",
}
SOURCE_NAMES = {"embeddings": "Embeddings", "segments": "Segments", "matching": "Matching"}
NO_EMBEDDINGS = "The number of embeddings are required when an embeddings dataset is present"


@dataclasses.dataclass(frozen=True)
class StatisticsConfig:
    max_age_values: int = 20
    max_gender_values: int = 5
    min_segments: int = 10
    max_segments: int = 2000
    min_embeddings: int = 10
    max_embeddings: int = 200


class DatasetConfig(TypedDict):
    path: str


@dataclasses.dataclass
class Config:
    dataset_users: DatasetConfig
    dataset_embeddings: Optional[DatasetConfig] = None
    dataset_demographics: Optional[DatasetConfig] = None
    dataset_segments: Optional[DatasetConfig] = None

    @staticmethod
    def load(path):
        with open(path) as f:
            return Config(**json.load(f))


def _keep(frame):
    return frame.persist(StorageLevel.DISK_ONLY)


def _read(ss, kind, dataset):
    """The dataset of KIND and its number of embeddings, once its columns are checked."""
    frame = ss.read.parquet(dataset["path"])
    layout = LAYOUTS[kind]
    num_embeddings = len(frame.columns) - len(layout) if kind == "embeddings" else 0
    layout = layout + [f"e{i}" for i in range(num_embeddings)]
    if frame.columns != layout:
        raise MediaDavError.from_safe(LAYOUT_ERRORS[kind])
    return _keep(frame), num_embeddings


def _round(share):
    return round(share, SHARE_DECIMALS)


def _no_users(kind):
    return f"ERROR: There were no users in the dataset {SOURCE_NAMES[kind]}."


def _at_most(limit, found, what):
    return f"ERROR: At most {limit} distinct {what} are supported, found {found}."


def _at_least(limit, found, what):
    return f"ERROR: At least {limit} distinct {what} are required, found {found}."


def _distinct_count(frame, column):
    return frame.select(column).distinct().count()


def _check_errors(datasets, original, source, num_embeddings, limits):
    errors = []
    if original["matching"] == 0:
        errors.append(_no_users("matching"))
    if original[source] == 0 and _no_users(source) not in errors:
        errors.append(_no_users(source))
    if "segments" in datasets:
        found = _distinct_count(datasets["segments"], "segment")
        if found > limits.max_segments:
            errors.append(_at_most(limits.max_segments, found, "segments"))
        elif found < limits.min_segments:
            errors.append(_at_least(limits.min_segments, found, "segments"))
    if "demographics" in datasets:
        ages = _distinct_count(datasets["demographics"], "age")
        genders = _distinct_count(datasets["demographics"], "gender")
        if ages > limits.max_age_values:
            errors.append(_at_most(limits.max_age_values, ages, "age values"))
        if genders > limits.max_gender_values:
            errors.append(_at_most(limits.max_gender_values, genders, "gender values"))
    if "embeddings" in datasets:
        if num_embeddings == 0:
            raise MediaDavError.from_safe(NO_EMBEDDINGS)
        if num_embeddings > limits.max_embeddings:
            errors.append(_at_most(limits.max_embeddings, num_embeddings, "embeddings"))
        elif num_embeddings < limits.min_embeddings:
            errors.append(_at_least(limits.min_embeddings, num_embeddings, "embeddings"))
    return errors


def _group_shares(frame, columns, total):
    """Rows per group of COLUMNS divided by TOTAL, keyed by the group's values (one value: itself),
    in the order in which Spark returns the groups."""
    shares = {}
    for row in frame.groupBy(*columns).count().collect():
        key = tuple(row[c] for c in columns) if len(columns) > 1 else row[columns[0]]
        shares[key] = row["count"] / total
    return shares


def _segments_per_user(segments, matchable_ids, considered, matchable):
    per_user = _keep(segments.groupBy("user_id").count().withColumnRenamed("count", "segments"))
    shares = _group_shares(per_user, ["segments"], considered)
    largest = max(shares, default=0)
    shares[0] = 1 - sum(shares.values())
    for k in range(1, largest):
        shares.setdefault(k, 0.0)
    matchable_shares = _group_shares(per_user.join(matchable_ids, "user_id"), ["segments"], matchable)
    matchable_shares[0] = 1 - sum(matchable_shares.values())
    return {k: (_round(share), _round(matchable_shares.get(k, 0.0))) for k, share in shares.items()}


def _or_not_available(column):
    value = F.col(column)
    return F.when(value.isNull() | (value == ""), F.lit(NOT_AVAILABLE)).otherwise(value)


def _demographics(demographics, matchable_ids, considered, matchable, remove_na_values):
