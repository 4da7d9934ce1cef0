"""The users of an audience handed to whom may activate it."""
import logging
import os

from . import utils
from .audience import require_published
from .helper import write_user_list
from .timing import task

log = logging.getLogger(__name__)

USERS_CSV = "audience_users.csv"


@task
def get_activated_audience(requested_audience, audience_user_list_path, audiences_json_path, temp_dir, output_dir,
                           require_is_published, ss):
    """Writes the users of the requested audience's user list as "audience_users.csv", one user
    id a line in id order. REQUIRE_IS_PUBLISHED refuses an audience the advertiser has not
    published."""
    if require_is_published:
        require_published(requested_audience, audiences_json_path)
    users = sorted(utils.read_table(ss, audience_user_list_path)["user_id"])
    write_user_list(os.path.join(output_dir, USERS_CSV), users)
    log.info("handed out %d audience users", len(users))
