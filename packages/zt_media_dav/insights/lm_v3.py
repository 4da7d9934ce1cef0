"""Insights into the advertiser's audiences as the publisher's data describes them: per audience
type (and reach, for the audiences the room activated) how many relevant publisher users it holds
and which segments, age groups and genders set them apart from all relevant users.

Every count carries Laplace noise before it is used (see `db.add_noise`), drawn from a generator
seeded by the task's result hash, so that running the same task again draws the same noise and
reveals nothing more; attribute values held by fewer users than the least segment size are left
out, and so are groups below the least overlap size."""
import logging
import os

import numpy as np

from . import db, sql
from .error import MediaDavError
from .helper import is_non_empty_file, read_json, write_json
from .helper import task_seed as generate_seed
from .insights_pandas import describe, to_csv
from .timing import task

log = logging.getLogger(__name__)

SEGMENTS = "segments.json"
SEGMENTS_CSV = "segments.csv"
OVERLAP = "overlap.json"
ATTRIBUTES = {"segment": "segments", "age_group": "age_group", "gender": "gender"}


@task
def prepare_advertiser_data(db_path, output_dir, matching_path=None, audiences_path=None):
    """Copies the advertiser's audiences (matching_id, audience_type) into the working database
    DB_PATH, from AUDIENCES_PATH or, without it, from MATCHING_PATH, which holds them next to the
    matching table."""
    source = audiences_path or matching_path
    if source is None:
        raise MediaDavError.from_safe("The advertiser's audiences are missing")
    with db.connect(db_path, attach={"source": source}) as connection:
        connection.execute(sql.ADVERTISER_AUDIENCES)


@task
def prepare_advertiser_data_for_created_audiences(db_path, output_dir, created_audiences_dir,
                                                  created_audiences_config_path):
    """Copies the users of every created audience (the users files that the configuration at
    CREATED_AUDIENCES_CONFIG_PATH lists) into the working database DB_PATH."""
    config = read_json(created_audiences_config_path) if is_non_empty_file(created_audiences_config_path) else {}
    rows = []
    for entry in config.get("activated_audiences", []):
        with open(os.path.join(created_audiences_dir, os.path.basename(entry["users_file"]))) as f:
            rows += [(line.strip(), entry["audience_type"], entry["reach"]) for line in f if line.strip()]
    with db.connect(db_path) as connection:
        connection.execute(sql.ADVERTISER_USERS)
        connection.executemany("INSERT INTO advertiser_users VALUES (?, ?, ?)", rows)


@task
def compute_data_insights(db_path, output_dir, segments_path, relevant_users_path, demographics_path=None,
                          matching_path=None, round_floats_to=3, min_postmatch_postround_segment_size=100,
                          min_overlap_size_in_statistics=None, drop_na_segments=True, store_results_as_csv=False,
                          add_noise=True):
    """Describes the groups of the working database DB_PATH: the advertiser's audiences reached
    through the matching table at MATCHING_PATH, or without it the created audiences' users.
    Writes "segments.json" ({"audiences": [...]}) and, with matching data, "overlap.json" into
    OUTPUT_DIR."""
    if not is_non_empty_file(segments_path):
        raise MediaDavError.from_safe("Computation of data insights requires segments information")
    if add_noise:
        np.random.seed(generate_seed())
    attach = {"segments": segments_path, "relevant_users": relevant_users_path}
    if demographics_path is not None:
        attach["demographics"] = demographics_path
    if matching_path is not None:
        attach["matching"] = matching_path
    with db.connect(db_path, attach=attach) as connection:
        db.create_udf_add_noise(connection, add_noise)
        connection.execute(sql.GROUPS_FROM_MATCHING if matching_path is not None else sql.GROUPS_FROM_USERS)
        connection.execute(sql.SEGMENT_ATTRIBUTES)
        if demographics_path is not None:
            connection.execute(sql.DEMOGRAPHIC_ATTRIBUTES)
        groups = db.query(connection, sql.GROUP_SIZES.format(published="add_noise"))
        counts = db.query(connection, sql.GROUP_COUNTS.format(published="add_noise"))
        base = db.query(connection, sql.BASE_COUNTS.format(published="add_noise"))
        base_totals = db.query(connection, sql.BASE_TOTALS.format(published="add_noise"))
        total = connection.execute(sql.RELEVANT_USER_COUNT).fetchone()[0]
    total_publisher = db.add_noise(total) if add_noise else total
    least = min_overlap_size_in_statistics or 0
    groups = groups.assign(described=groups["size"] >= least)
    described = describe(groups[groups["described"]], counts, base, base_totals,
                         min_postmatch_postround_segment_size, round_floats_to, drop_na_segments)
    audiences = []
    for record in groups.to_dict("records"):
        key = (record["audience_type"], None if record["reach"] is None or record["reach"] != record["reach"]
               else int(record["reach"]))
        entry = {"audience_type": key[0], "reach": key[1],
                 "overlap_size": int(record["size"]) if record["described"] else None}
        values = described.get(key, {})
        entry.update((name, values.get(attribute, [])) for attribute, name in ATTRIBUTES.items())
        audiences.append(entry)
    write_json(os.path.join(output_dir, SEGMENTS), {"audiences": audiences})
    if matching_path is not None:
        write_json(os.path.join(output_dir, OVERLAP), {"overlap_statistics": [
            {"audience_type": a["audience_type"], "overlap_size": a["overlap_size"]} for a in audiences],
            "total_publisher": int(total_publisher)})
    if store_results_as_csv:
        to_csv(audiences, os.path.join(output_dir, SEGMENTS_CSV))
    log.info("insights of %d groups", len(audiences))
