"""How many users a requested audience reaches, as its list's metadata says."""
import os

from .activation import check_published
from .error import MediaDavError
from .helper import read_json, write_json
from .rounding import round_audience_size
from .timing import task

AUDIENCE_SIZE = "audience_size.json"


@task
def estimate_audience_size(requested_audience, audience_user_list_metadata_path, audiences_json_path, output_dir,
                           require_is_published, hide_absolute_values):
    """Writes {"audience_id", "audience_size"}: the rounded size of the created list of the
    requested target, or null when absolute sizes are hidden."""
    if require_is_published:
        check_published(requested_audience, audiences_json_path)
    if not os.path.exists(audience_user_list_metadata_path):
        raise MediaDavError.from_safe("The audience user list has not been created")
    metadata = read_json(audience_user_list_metadata_path)
    if metadata.get("audience_id") != requested_audience.target_ref:
        raise MediaDavError.from_safe("The audience user list is of another audience")
    size = None if hide_absolute_values else round_audience_size(metadata["audience_size"])
    write_json(os.path.join(output_dir, AUDIENCE_SIZE), {"audience_id": requested_audience.target_ref,
                                                         "audience_size": size})
