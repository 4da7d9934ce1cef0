import json
import os
import shutil
import sys
import tarfile

PACKAGE = "zt_media_dav-0.3.0"
tar = tarfile.open(f"/input/{PACKAGE}.tar.gz")
tar.extractall("/tmp")
tar.close()
sys.path.append(f"/tmp/{PACKAGE}")

import zt_media_dav  # noqa: E402
from zantrel_util.error import catch_safe_error  # noqa: E402


def read_json(path):
    """The JSON value at PATH; an empty object when the file is missing or empty."""
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        return {}
    with open(path) as f:
        return json.load(f)


with catch_safe_error():
    activated = read_json("/input/activated_audiences.json")
    requested = read_json("/input/requested_audience.json")
    created_audiences_dir = "/input/create_activated_audiences"
    created = read_json(os.path.join(created_audiences_dir, "activated_audience_users.json"))
    requested_pair = (requested.get("audienceType"), requested.get("reach"))
    published = [
        (audience.get("audience_type"), audience.get("reach"))
        for audience in activated.get("activated_audiences") or []
        if audience.get("is_published") is True
    ]
    if requested_pair not in published:
        raise zt_media_dav.MediaDavError.from_safe(
            "The requested (audience, reach) is not in the list of published audiences"
        )
    users_path = created_audiences_dir
    for audience in created.get("activated_audiences") or []:
        if (audience.get("audience_type"), audience.get("reach")) == requested_pair:
            users_path = os.path.join(created_audiences_dir, os.path.basename(audience["users_file"]))
    if not os.path.isfile(users_path):
        raise zt_media_dav.MediaDavError.from_safe(f"No file '{users_path}' containing the requested audience users")
    shutil.copyfile(users_path, "/output/audience_users.csv")
