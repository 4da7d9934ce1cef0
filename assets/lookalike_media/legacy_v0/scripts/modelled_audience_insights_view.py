import json
import os

from zantrel_util.error import catch_safe_error


def read_json(path):
    """The JSON value at PATH; an empty object when the file is missing or empty."""
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        return {}
    with open(path) as f:
        return json.load(f)


with catch_safe_error():
    activated = read_json("/input/activated_audiences.json")
    published = {
        (audience.get("audience_type"), audience.get("reach"))
        for audience in activated.get("activated_audiences") or []
        if audience.get("is_published") is True
    }
    insights = read_json("/input/modelled_audience_insights/segments.json")
    audiences = [
        audience
        for audience in insights.get("audiences") or []
        if (audience.get("audience_type"), audience.get("reach")) in published
    ]
    with open("/output/segments.json", "w") as f:
        json.dump({"audiences": audiences}, f)
