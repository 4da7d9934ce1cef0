    known = _keep(normalised.filter(~((F.col("age") == NOT_AVAILABLE) & (F.col("gender") == NOT_AVAILABLE))))
    unknown = (NOT_AVAILABLE, NOT_AVAILABLE)
    shares = _group_shares(known, ["age", "gender"], considered)
    shares[unknown] = 1 - sum(shares.values())
    matchable_shares = _group_shares(known.join(matchable_ids, "user_id"), ["age", "gender"], matchable)
    matchable_shares[unknown] = 1 - sum(matchable_shares.values())
    return {f"{age}{BUCKET_SEPARATOR}{gender}": (_round(share), _round(matchable_shares.get((age, gender), 0.0)))
            for (age, gender), share in shares.items()}


@with_timer_report
@timed("compute_statistics")
def compute_statistics(output_dir, ss, config, remove_na_values_in_demographics=False, timer_ref=None):
    """The statistics of the datasets of CONFIG read through the session SS; the timer report goes
    to OUTPUT_DIR."""
    limits = StatisticsConfig()
    members = [("matching", config.dataset_users), ("segments", config.dataset_segments),
               ("embeddings", config.dataset_embeddings), ("demographics", config.dataset_demographics)]
    datasets, num_embeddings = {}, 0
    for kind, dataset in members:
        if dataset:
            datasets[kind], found = _read(ss, kind, dataset)
            num_embeddings = num_embeddings or found

    user_ids, original = {}, {}
    for kind, frame in datasets.items():
        with timer_ref.nested(f"{kind}_user_ids"):
            user_ids[kind] = _keep(frame.select("user_id").distinct())
            original[kind] = user_ids[kind].count()
    with timer_ref.nested("all_user_ids"):
        all_ids = functools.reduce(lambda a, b: a.union(b), user_ids.values()).distinct()
        original["all"] = all_ids.count()

    source = next(kind for kind in ("embeddings", "segments", "matching") if kind in datasets)
    considered = original[source]
    filtered, filtered_frames = {}, {}
    for kind in ("matching", "segments", "demographics", "embeddings"):
        if kind not in datasets:
            continue
        if kind == source:
            filtered_frames[kind], filtered[kind] = datasets[kind], original[kind]
            continue
        with timer_ref.nested(f"{kind}_filtered"):
            filtered_frames[kind] = _keep(datasets[kind].join(user_ids[source], "user_id"))
            if kind == "demographics":
                filtered[kind] = filtered_frames[kind].count()
            else:
                user_ids[f"{kind}_filtered"] = _keep(filtered_frames[kind].select("user_id").distinct())
                filtered[kind] = user_ids[f"{kind}_filtered"].count()
    filtered["all"] = considered
    matchable_ids = user_ids["matching" if source == "matching" else "matching_filtered"]
    matchable = filtered["matching"]

    with timer_ref.nested("check_errors"):
        errors = _check_errors(datasets, original, source, num_embeddings, limits)

    segments_per_user = share_per_segment = demographics = None
    if not errors:
        with timer_ref.nested("compute_distributions"):
            if "segments" in datasets:
                segments = filtered_frames["segments"]
                segments_per_user = _segments_per_user(segments, matchable_ids, considered, matchable)
                share_per_segment = {segment: _round(share)
                                     for segment, share in _group_shares(segments, ["segment"], considered).items()}
            if "demographics" in datasets:
                demographics = _demographics(filtered_frames["demographics"], matchable_ids, considered, matchable,
                                             remove_na_values_in_demographics)
    return {
        "errors": errors,
        "original_number_of_unique_users": original,
        "filtered_number_of_unique_users": filtered,
        "segments_per_user_distributions": segments_per_user,
        "share_of_users_per_segment_distribution": share_per_segment,
        "demographics_distributions": demographics,
    }
