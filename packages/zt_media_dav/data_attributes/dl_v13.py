"""The attributes that audience filters can use: for each, its values as the publisher's users hold
them, the kind of its values and the filter operators that apply (written as the API's
`DataAttributesResult`); and the staleness of custom audiences: what an audience refers to that
the room no longer holds."""
import pandas as pd
from zt_media_dav_api import DataAttributesResult, StalenessWarnings, dump, validate

from . import audience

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
    return dump(validate(DataAttributesResult, {"attributes": attributes}))


@task
def compute_data_attributes(output_dir, ss, segments_path=None, demographics_path=None):
    read = lambda path: None if path is None else ss.read.parquet(path).toPandas()  # noqa: E731
    write_json(f"{output_dir}/{DATA_ATTRIBUTES}", data_attributes(read(segments_path), read(demographics_path)))


def staleness_warnings(custom, audience_id, seed_types, attributes):
    """What the custom audience AUDIENCE_ID (and what it is made from) refers to that is gone:
    custom audiences, seed audience types, filter attributes and filter values, given the seed
    types SEED_TYPES and the attributes ATTRIBUTES (as `data_attributes` lists them)."""
    missing = {"missingCustomAudiences": [], "missingSeedAudiences": [], "missingFilterAttributes": [],
               "missingFilterValues": []}

    def note(kind, value):
        if value not in missing[kind]:
            missing[kind].append(value)

    def visit(aid, seen):
        if aid in seen:
            return
        seen.add(aid)
        if aid not in custom:
            note("missingCustomAudiences", aid)
            return
        definition = custom[aid]["definition"]
        groups = [definition.get("filters")] + [c.get("filters") for c in definition.get("combine") or ()]
        for group in groups:
            for rule in (group or {}).get("filters", []):
                known = attributes.get(rule["attribute"])
                if known is None:
                    note("missingFilterAttributes", rule["attribute"])
                    continue
                for value in rule.get("values") or ():
                    if value not in known["values"]:
                        note("missingFilterValues", value)
        for kind, name in audience.references(definition):
            if kind == "CUSTOM":
                visit(name, seen)
            elif kind == "SEED" and name not in seed_types:
                note("missingSeedAudiences", name)

    visit(audience_id, set())
    return dump(validate(StalenessWarnings, missing))
