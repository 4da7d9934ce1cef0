"""The attribute values that rule-based audiences may filter on, for the advertiser to choose
from: the segments and the demographic values of the publisher's users."""
import os

from . import utils
from .helper import write_json
from .segmentation import DEMOGRAPHICS
from .timing import task

ATTRIBUTES = "data_attributes.json"


@task
def get_data_attributes(ss, demographics_path, segments_path, output_dir):
    """Writes {"attributes": [{"attribute", "values"}]}, values sorted; a table the room lacks
    contributes nothing."""
    attributes = []
    if os.path.exists(segments_path):
        segments = utils.read_table(ss, segments_path)["segment"].dropna()
        attributes.append({"attribute": "segment", "values": sorted(set(map(str, segments)))})
    if os.path.exists(demographics_path):
        demographics = utils.read_table(ss, demographics_path)
        for name in DEMOGRAPHICS:
            attributes.append({"attribute": name, "values": sorted(set(map(str, demographics[name].dropna())))})
    write_json(os.path.join(output_dir, ATTRIBUTES), {"attributes": attributes})
