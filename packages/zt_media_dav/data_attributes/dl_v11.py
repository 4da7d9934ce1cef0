"""The attributes that audience filters can use: for each, its values as the publisher's users hold
them, the kind of its values and the filter operators that apply."""
import pandas as pd

from .helper import write_json
from .timing import task

DATA_ATTRIBUTES = "data_attributes.json"
CATEGORICAL_OPERATORS = ["CONTAINS_ANY_OF", "CONTAINS_NONE_OF", "CONTAINS_ALL_OF", "EMPTY", "NOT_EMPTY"]
RANGE_OPERATORS = ["CONTAINS_ANY_OF", "CONTAINS_NONE_OF", "EMPTY", "NOT_EMPTY"]


def describe(values):
    """An attribute of the series VALUES: its distinct values sorted, numeric ranges or categories."""
    present = values.dropna()
    numeric = pd.to_numeric(present, errors="coerce")
    if len(present) and numeric.notna().all():
        return {"values": sorted(str(v) for v in present.unique()), "value_type": "NUMERIC_RANGE",
                "filters": RANGE_OPERATORS}
    return {"values": sorted(str(v) for v in present.unique()), "value_type": "CATEGORICAL",
            "filters": CATEGORICAL_OPERATORS}


def data_attributes(segments=None, demographics=None):
    attributes = {}
    if segments is not None:
        attributes["segment"] = describe(segments["segment"])
    if demographics is not None:
        for name in ("age", "gender"):
            attributes[name] = describe(demographics[name])
    return {"attributes": attributes}


@task
def compute_data_attributes(output_dir, ss, segments_path=None, demographics_path=None):
    read = lambda path: None if path is None else ss.read.parquet(path).toPandas()  # noqa: E731
    write_json(f"{output_dir}/{DATA_ATTRIBUTES}", data_attributes(read(segments_path), read(demographics_path)))
