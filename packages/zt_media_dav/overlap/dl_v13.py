"""Overlap of the advertiser's audiences with the publisher's users.

The statistics are written as the API's `OverlapStatisticsResult`: every audience type the
advertiser uploaded, also one whose overlap is 0, with whether the advertiser's audience is empty.
"""
import logging
import os

from zt_media_dav_api import OverlapStatisticsResult, dump, validate

from . import utils
from .helper import read_json, write_json
from .rounding import add_noise as noisy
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
       MAX(o.overlap_size) AS overlap_size
FROM audiences AS a
LEFT JOIN (SELECT audience_type, COUNT(*) AS overlap_size FROM overlap GROUP BY audience_type) AS o
  ON o.audience_type = a.audience_type
GROUP BY a.audience_type
ORDER BY a.audience_type
"""


@task
def overlap_basic(audiences_path, matching_path, output_dir, temp_dir, min_overlap_size_in_statistics, add_noise, ss,
                  hide_absolute_values_from_insights=False):
    """Writes the dataset overlap (user_id, audience_type) into OUTPUT_DIR and the statistics
    every participant may read as "overlap.json"."""
    utils.register(ss, audiences=audiences_path, matching=matching_path)
    with timed("overlap"):
        overlap = ss.sql(OVERLAP_USERS)
        overlap.createOrReplaceTempView("overlap")
        utils.write_table(ss, overlap, output_dir, OVERLAP, temp_dir)
    sizes = utils.query(ss, SIZES).fillna({"overlap_size": 0})
    result = overlap_statistics(sizes, min_overlap_size_in_statistics, add_noise, hide_absolute_values_from_insights)
    write_json(os.path.join(output_dir, STATISTICS), result)
    log.info("overlap of %d audience types", len(result["overlap_statistics"]))


def overlap_statistics(sizes, min_overlap_size, add_noise, hide_absolute_values):
    """One entry per audience type; an overlap smaller than MIN_OVERLAP_SIZE, or hidden absolute
    values, show no sizes."""
    counts = sizes[["advertiser_size", "overlap_size"]].to_numpy()
    if add_noise:
        counts = noisy(counts)
    entries = []
    for audience_type, (advertiser_size, overlap_size) in zip(sizes["audience_type"], counts):
        shown = overlap_size >= min_overlap_size and not hide_absolute_values
        entries.append({"audience_type": audience_type, "advertiser_is_empty": int(advertiser_size) == 0,
                        "advertiser_size": int(advertiser_size) if shown else None,
                        "overlap_size": int(overlap_size) if shown else None})
    return dump(validate(OverlapStatisticsResult, {"overlap_statistics": entries}))


def shown_audience_types(statistics_path):
    """The audience types whose overlap the statistics at STATISTICS_PATH show."""
    return [s["audience_type"] for s in read_json(statistics_path)["overlap_statistics"]
            if s["overlap_size"] is not None]
