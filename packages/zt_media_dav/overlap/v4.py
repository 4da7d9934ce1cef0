"""Overlap of the advertiser's audiences with the publisher's users."""
import logging
import os

from . import utils
from .helper import noisy, read_json, write_json
from .timing import task, timed

log = logging.getLogger(__name__)

OVERLAP = "overlap.parquet"
STATISTICS = "overlap.json"

# Publisher users whose matching id is in an advertiser audience, once per audience type.
OVERLAP_USERS = """
SELECT DISTINCT m.user_id AS user_id, a.audience_type AS audience_type
FROM audiences AS a JOIN matching AS m ON m.matching_id = a.matching_id
"""
SIZES = """
SELECT a.audience_type AS audience_type,
       COUNT(DISTINCT a.matching_id) AS advertiser_size,
       COUNT(DISTINCT m.matching_id) AS matched_size,
       MAX(o.overlap_size) AS overlap_size
FROM audiences AS a
LEFT JOIN (SELECT DISTINCT matching_id FROM matching) AS m ON m.matching_id = a.matching_id
LEFT JOIN (SELECT audience_type, COUNT(*) AS overlap_size FROM overlap GROUP BY audience_type) AS o
  ON o.audience_type = a.audience_type
GROUP BY a.audience_type
ORDER BY a.audience_type
"""


@task
def overlap_basic(audiences_path, matching_path, output_dir, temp_dir, min_overlap_size_in_statistics, add_noise, ss,
                  hide_absolute_values_from_insights=False):
    """Writes the dataset overlap (user_id, audience_type) into OUTPUT_DIR: each publisher user
    matched into an advertiser audience, once per audience type. Writes the statistics every
    participant may read as "overlap.json"."""
    utils.register(ss, audiences=audiences_path, matching=matching_path)
    with timed("overlap"):
        overlap = ss.sql(OVERLAP_USERS)
        overlap.createOrReplaceTempView("overlap")
        utils.write_table(ss, overlap, output_dir, OVERLAP, temp_dir)
    sizes = utils.query(ss, SIZES).fillna({"overlap_size": 0})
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


def shown_audience_types(statistics_path):
    """The audience types whose overlap the statistics at STATISTICS_PATH show: those large
    enough to be described at all."""
    return [s["audience_type"] for s in read_json(statistics_path)["overlap_statistics"]
            if s["overlap_ratio"] is not None]
