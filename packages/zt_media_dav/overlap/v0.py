"""Overlap of the advertiser's audiences with the publisher's users."""
import logging
import os

from . import db, sql
from .helper import noisy, write_json
from .timing import task, timed

log = logging.getLogger(__name__)

STATISTICS = "overlap.json"


@task
def overlap_basic(db_path, audiences_path, matching_path, output_dir, min_overlap_size_in_statistics,
                  add_noise, hide_absolute_values_from_insights=False):
    """Writes the table overlap (user_id, audience_type) into the database DB_PATH: each publisher
    user matched into an advertiser audience, once per audience type. Writes the statistics every
    participant may read into OUTPUT_DIR as "overlap.json"."""
    with db.connect(db_path, attach={"audiences": audiences_path, "matching": matching_path}) as connection:
        with timed("overlap"):
            connection.execute(sql.OVERLAP)
        sizes = db.query(connection, sql.OVERLAP_STATISTICS)
    statistics = overlap_statistics(sizes, min_overlap_size_in_statistics, add_noise,
                                    hide_absolute_values_from_insights)
    write_json(os.path.join(output_dir, STATISTICS), {"overlap_statistics": statistics})
    log.info("overlap of %d audience types", len(statistics))


def overlap_statistics(sizes, min_overlap_size, add_noise, hide_absolute_values):
    """One entry per audience type: how many matching ids the advertiser gave, how many publisher
    users they reach, and the share of the advertiser's matching ids that the publisher knows.
    An audience type whose overlap is smaller than MIN_OVERLAP_SIZE shows no figures; hidden
    absolute values leave only the share."""
    counts = sizes[["advertiser_size", "matched_size", "overlap_size"]].to_numpy()
    if add_noise:
        counts = noisy(counts)
    entries = []
    for audience_type, (advertiser_size, matched_size, overlap_size) in zip(sizes["audience_type"], counts):
        entry = {"audience_type": audience_type, "advertiser_size": None, "overlap_size": None,
                 "overlap_ratio": None}
        if overlap_size >= min_overlap_size:
            entry["overlap_ratio"] = round(min(matched_size / max(advertiser_size, 1), 1.0), 3)
            if not hide_absolute_values:
                entry.update(advertiser_size=int(advertiser_size), overlap_size=int(overlap_size))
        entries.append(entry)
    return entries
