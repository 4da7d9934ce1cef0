"""Audience user lists: the users of a requested audience ("create_audience_user_list") and the
list handed to the publisher or the advertiser ("get_activated_audience")."""
import math
import os

import pandas as pd

from . import utils
from .audience import is_published, resolve
from .error import MediaDavError
from .helper import read_json, write_json, write_user_list
from .score_users import SCORED_USERS, SEED_METADATA, SEED_USERS
from .segmentation import Attributes
from .timing import task, timed

USERS = "users.parquet"
METADATA = "users.metadata.json"
ACTIVATED = "audience_users.csv"


def _lookalike_users(ss, scored_users_dir, relevant):
    """How a lookalike audience selects users: the best-scored REACH percent of the scored users,
    with the relevant users of the seed audience too unless the audience excludes them. A
    lookalike payload names its seed without carrying it: the seed is the audience the users were
    scored against, which the scoring kept beside the scores."""
    path = os.path.join(scored_users_dir or "", SCORED_USERS)
    if scored_users_dir is None or not os.path.exists(path):
        raise MediaDavError.from_safe("The lookalike model has scored no users")
    scores = utils.read_table(ss, path).sort_values(["score", "user_id"], ascending=[False, True])
    seed_id = read_json(os.path.join(scored_users_dir, SEED_METADATA)).get("audience_id")
    seed_users = set(utils.read_table(ss, os.path.join(scored_users_dir, SEED_USERS))["user_id"]) & relevant

    def users(audience):
        reach = audience.get("reach")
        if not isinstance(reach, int) or not 1 <= reach <= 100:
            raise MediaDavError.from_safe("The reach of a lookalike audience is a percentage from 1 to 100")
        if audience.get("source_ref") != seed_id:
            raise MediaDavError.from_safe("The lookalike audience grows from another seed audience than the one "
                                          "the users were scored against")
        chosen = set(scores["user_id"].head(math.ceil(len(scores) * reach / 100)))
        if audience.get("exclude_seed_audience") is False:
            chosen |= seed_users
        return chosen
    return users


@task
def create_audience_user_list(requested_audience, overlap_path, demographics_path, segments_path, relevant_users_path,
                              output_dir, temp_dir, ss, scored_users_dir=None):
    """Writes the users of REQUESTED_AUDIENCE's target as the dataset "users.parquet" (user_id)
    and its size as "users.metadata.json". The segments and demographics tables are optional:
    an audience that filters on a table the room lacks fails with a message every participant
    may read. Given SCORED_USERS_DIR (the lookalike list), the lookalike audiences of the request
    take their users from the scores there."""
    with timed("read"):
        overlap = utils.read_table(ss, overlap_path)
        relevant = set(utils.read_table(ss, relevant_users_path)["user_id"])
        attributes = Attributes(ss, segments_path, demographics_path)
        lookalike = None if scored_users_dir is None else _lookalike_users(ss, scored_users_dir, relevant)
    with timed("resolve"):
        users = resolve(requested_audience, requested_audience.target_ref, overlap, attributes, relevant, lookalike)
    frame = pd.DataFrame({"user_id": sorted(users)}, dtype=object)
    utils.write_table(ss, frame, output_dir, USERS, temp_dir)
    write_json(os.path.join(output_dir, METADATA),
               {"audience_id": requested_audience.target_ref, "audience_size": len(frame)})


def check_published(requested_audience, audiences_json_path):
    """Fails unless the advertiser published the target audience in "audiences.json"."""
    audiences_json = read_json(audiences_json_path) if os.path.exists(audiences_json_path) else None
    if not is_published(requested_audience.target_ref, audiences_json):
        raise MediaDavError.from_safe("The audience is not published")


@task
def get_activated_audience(requested_audience, audience_user_list_path, audiences_json_path, temp_dir, output_dir,
                           require_is_published, ss):
    """Writes the users of the created list as "audience_users.csv", one user id a line, when the
    list is of the requested target (and, for the publisher, published)."""
    if require_is_published:
        check_published(requested_audience, audiences_json_path)
    metadata_path = os.path.join(os.path.dirname(audience_user_list_path), METADATA)
    if not os.path.exists(audience_user_list_path) or not os.path.exists(metadata_path):
        raise MediaDavError.from_safe("The audience user list has not been created")
    if read_json(metadata_path).get("audience_id") != requested_audience.target_ref:
        raise MediaDavError.from_safe("The audience user list is of another audience")
    users = utils.read_table(ss, audience_user_list_path)["user_id"]
    write_user_list(os.path.join(output_dir, ACTIVATED), sorted(users))
