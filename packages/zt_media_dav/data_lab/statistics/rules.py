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


class _Cache:
    """The frames cached during a run, to be released at its end."""

    def __init__(self):
        self.frames = []

    def __call__(self, frame):
        cached = frame.cache()
        self.frames.append(cached)
        return cached

    def release(self):
        for frame in self.frames:
            frame.unpersist()
        self.frames.clear()


def _read(ss, kind, dataset, keep):
    """The dataset of KIND and its number of embeddings, once its columns are checked."""
    frame = ss.read.parquet(dataset["path"])
    layout = LAYOUTS[kind]
    num_embeddings = len(frame.columns) - len(layout) if kind == "embeddings" else 0
    layout = layout + [f"e{i}" for i in range(num_embeddings)]
    if frame.columns != layout:
        raise MediaDavError.from_safe(LAYOUT_ERRORS[kind])
    return keep(frame), num_embeddings


def _round(share):
    return round(share, SHARE_DECIMALS)


def _at_most(limit, found, what):
    return f"ERROR: At most {limit} distinct {what} are supported, found {found}."


def _at_least(limit, found, what):
    return f"ERROR: At least {limit} distinct {what} are required, found {found}."


def _distinct_count(frame, column):
    return frame.select(column).distinct().count()


def _check_errors(datasets, num_embeddings, limits):
    errors = []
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


def _segments_per_user(segments, matchable_ids, considered, matchable, keep):
    per_user = keep(segments.groupBy("user_id").count().withColumnRenamed("count", "segments"))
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


def _demographics(demographics, matchable_ids, considered, matchable, remove_na_values, keep):
    if remove_na_values:
        demographics = demographics.dropna(subset=["age", "gender"])
    normalised = demographics.withColumn("age", _or_not_available("age")) \
        .withColumn("gender", _or_not_available("gender"))
    known = keep(normalised.filter(~((F.col("age") == NOT_AVAILABLE) & (F.col("gender") == NOT_AVAILABLE))))
    unknown = (NOT_AVAILABLE, NOT_AVAILABLE)
    shares = _group_shares(known, ["age", "gender"], considered)
    shares[unknown] = 1 - sum(shares.values())
    matchable_shares = _group_shares(known.join(matchable_ids, "user_id"), ["age", "gender"], matchable)
    matchable_shares[unknown] = 1 - sum(matchable_shares.values())
    return {f"{age}{BUCKET_SEPARATOR}{gender}": (_round(share), _round(matchable_shares.get((age, gender), 0.0)))
            for (age, gender), share in shares.items()}


def _unique_users(datasets, kept, keep):
    """The number of distinct users of each dataset and of all together, and the distinct user ids
    of the dataset KEPT, cached."""
    user_ids = {kind: frame.select("user_id").distinct() for kind, frame in datasets.items()}
    counts = {kind: ids.count() for kind, ids in user_ids.items()}
    counts["all"] = functools.reduce(lambda a, b: a.union(b), user_ids.values()).distinct().count()
    return counts, keep(user_ids[kept])


@with_timer_report
@timed("compute_statistics")
def compute_statistics(output_dir, ss, config, remove_na_values_in_demographics=False, timer_ref=None):
    """The statistics of the datasets of CONFIG read through the session SS; the timer report goes
    to OUTPUT_DIR."""
    limits = StatisticsConfig()
    keep = _Cache()
    members = [("embeddings", config.dataset_embeddings), ("demographics", config.dataset_demographics),
               ("matching", config.dataset_users), ("segments", config.dataset_segments)]
    datasets, num_embeddings = {}, 0
    for kind, dataset in members:
        if dataset:
            with timer_ref.nested(f"read_{kind}"):
                datasets[kind], found = _read(ss, kind, dataset, keep)
                num_embeddings = num_embeddings or found

    source = next(kind for kind in ("embeddings", "segments", "matching") if kind in datasets)
    with timer_ref.nested("compute_unique_users"):
        original, source_ids = _unique_users(datasets, source, keep)
    considered = original[source]
    with timer_ref.nested("filter_users"):
        filtered_frames = {kind: keep(frame.join(source_ids, "user_id")) for kind, frame in datasets.items()}
    with timer_ref.nested("compute_filtered_unique_users"):
        filtered, matchable_ids = _unique_users(filtered_frames, "matching", keep)
    matchable = filtered["matching"]

    with timer_ref.nested("check_errors"):
        errors = _check_errors(datasets, num_embeddings, limits)

    segments_per_user = share_per_segment = demographics = None
    if not errors:
        with timer_ref.nested("compute_distributions"):
            if "segments" in datasets:
                segments = filtered_frames["segments"]
                segments_per_user = _segments_per_user(segments, matchable_ids, considered, matchable, keep)
                share_per_segment = {segment: _round(share)
                                     for segment, share in _group_shares(segments, ["segment"], considered).items()}
                share_per_segment = share_per_segment or None
            if "demographics" in datasets:
                demographics = _demographics(filtered_frames["demographics"], matchable_ids, considered, matchable,
                                             remove_na_values_in_demographics, keep)
    with timer_ref.nested("uncache_dfs"):
        keep.release()
    return {
        "errors": errors,
        "original_number_of_unique_users": original,
        "filtered_number_of_unique_users": filtered,
        "segments_per_user_distributions": segments_per_user,
        "share_of_users_per_segment_distribution": share_per_segment,
        "demographics_distributions": demographics,
    }
