"""The user list of a requested audience: its users formed through the segmentation graph (seed,
lookalike, rule-based or remarketing audiences over the room's datasets), written one user id a
line. An audience is handed out only once its owner has published it."""
import os

from . import audience, segmentation
from .error import MediaDavError
from .helper import write_user_list
from .logger import get_logger
from .timing import task

AUDIENCE_USERS = "audience_users.csv"


def requested_users(audiences, datasets, audience_id):
    if audience_id not in audiences:
        raise MediaDavError.from_safe("The requested audience does not exist")
    if not audiences[audience_id].published:
        raise MediaDavError.from_safe("The requested audience is not published")
    return segmentation.audience_users(audiences, datasets, audience_id)


@task
def get_audience_user_list(output_dir, audiences_path, audience_id, datasets):
    users = requested_users(audience.load(audiences_path), datasets, audience_id)
    write_user_list(os.path.join(output_dir, AUDIENCE_USERS), users["user_id"])
    get_logger().info("audience of %d users", len(users))
    return users
