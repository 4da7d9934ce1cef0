"""The estimated size of a requested audience: its users counted through the segmentation graph,
rounded as audience sizes leave the room."""
import os

from . import audience, rounding, segmentation
from .helper import write_json
from .timing import task

ESTIMATE = "audience_size.json"


def estimate(audiences, datasets, audience_id, rounding_factor=rounding.DEFAULT_AUDIENCE_ROUNDING):
    size = len(segmentation.Graph(audiences, datasets).users(audience_id))
    return {"audience_id": audience_id, "audience_size": rounding.round_audience_size(size, rounding_factor)}


@task
def estimate_audience_size(output_dir, audiences_path, audience_id, datasets, rounding_factor=None):
    result = estimate(audience.load(audiences_path), datasets, audience_id,
                      rounding_factor or rounding.DEFAULT_AUDIENCE_ROUNDING)
    write_json(os.path.join(output_dir, ESTIMATE), result)
    return result
