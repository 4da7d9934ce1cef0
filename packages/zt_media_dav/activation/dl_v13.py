"""The user list of a requested audience: its users formed through the segmentation graph (seed,
lookalike, rule-based or remarketing audiences over the room's datasets), written one user id a
line. The custom audiences come in their serialised form; sharing them is the room's matter."""
import os

from . import audience, segmentation
from .error import MediaDavError
from .helper import write_user_list
from .logger import get_logger
from .timing import task

AUDIENCE_USERS = "audience_users.csv"


def requested_users(custom, datasets, audience_id):
    if audience_id not in custom:
        raise MediaDavError.from_safe("The requested audience does not exist")
    return segmentation.audience_users(custom, datasets, audience_id)


@task
def get_audience_user_list(output_dir, custom_audiences, audience_id, datasets):
    users = requested_users(audience.parse_custom_audiences(custom_audiences), datasets, audience_id)
    write_user_list(os.path.join(output_dir, AUDIENCE_USERS), users["user_id"])
    get_logger().info("audience of %d users", len(users))
    return users
