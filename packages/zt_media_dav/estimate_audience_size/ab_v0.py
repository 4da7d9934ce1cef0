"""The size of a requested audience, from the metadata of its user list."""
import logging
import os

from .audience import require_published
from .error import MediaDavError
from .helper import read_json, write_json
from .rounding import round_audience_size
from .timing import task

log = logging.getLogger(__name__)

ESTIMATE = "audience_size.json"


@task
def estimate_audience_size(requested_audience, audience_user_list_metadata_path, audiences_json_path, output_dir,
                           require_is_published, hide_absolute_values):
    """Writes "audience_size.json": the audience's id and its size rounded (null where absolute
    sizes are hidden). REQUIRE_IS_PUBLISHED refuses an audience the advertiser has not
    published."""
    if require_is_published:
        require_published(requested_audience, audiences_json_path)
    metadata = read_json(audience_user_list_metadata_path)
    if metadata.get("audience_id") != requested_audience.target_ref:
        raise MediaDavError.from_safe("The audience user list is of another audience")
    size = None if hide_absolute_values else round_audience_size(metadata["count"])
    write_json(os.path.join(output_dir, ESTIMATE), {"audience_id": requested_audience.target_ref,
                                                    "audience_size": size})
    log.info("estimated an audience of %d users", metadata["count"])
