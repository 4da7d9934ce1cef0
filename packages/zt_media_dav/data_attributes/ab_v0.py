"""The attributes that rule-based audiences filter on, and their values."""
import logging
import os

from . import utils
from .helper import write_json
from .timing import task

log = logging.getLogger(__name__)

ATTRIBUTES = "data_attributes.json"


@task
def get_data_attributes(ss, demographics_path, segments_path, output_dir):
    """Writes "data_attributes.json": the segments, and each demographic attribute's values, in
    text order; a dataset that was not published has none."""
    attributes = {"segments": [], "demographics": {}}
    if os.path.exists(segments_path):
        segments = utils.read_table(ss, segments_path)["segment"].dropna()
        attributes["segments"] = sorted(set(segments))
    if os.path.exists(demographics_path):
        demographics = utils.read_table(ss, demographics_path)
        attributes["demographics"] = {column: sorted({str(v) for v in demographics[column].dropna()})
                                      for column in demographics.columns if column != "user_id"}
    write_json(os.path.join(output_dir, ATTRIBUTES), attributes)
