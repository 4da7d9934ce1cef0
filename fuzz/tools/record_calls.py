"""A pytest plugin that records the document arguments of the module's calls, for fuzz seeds.

Load it with `-p record_calls` (fuzz/tools on PYTHONPATH) and set ZRC_RECORD to the file to append
to: one JSON line per call, {"fn": name, "args": [...]}, bytes as {"b64": ...}. A commit compile
context is recorded as the room text whose compilation made it, so that a seed can compile the
room again: only the first commit compiled after a room (and its verification) is recorded, the
context object itself being new at each attribute read.
"""
import base64
import functools
import json
import os

RECORDED = (
    "compile_data_science_commit", "compile_data_science_data_room", "upgrade_data_science_data_room_to_latest",
    "verify_configuration_commit", "verify_data_room",
    "compile_data_lab_serialized", "create_data_lab_serialized", "get_data_lab_features_serialized",
    "is_data_lab_compatible_with_lookalike_media_dav_serialized",
    "is_data_lab_compatible_with_media_insights_dav_serialized",
    "is_data_lab_compatible_with_ab_media_dav_serialized",
    "update_data_lab_enclave_specifications_serialized",
    "get_lookalike_media_node_names_from_data_lab_data_type",
    "compile_lookalike_media_data_room_serialized", "create_lookalike_media_data_room_serialized",
    "get_lookalike_media_data_room_features_serialized",
    "get_lookalike_media_data_room_consumed_datasets_serialized",
    "compile_lookalike_media_request_serialized", "decompile_lookalike_media_response_serialized",
    "compile_media_insights_dav_serialized", "create_media_insights_dav_serialized",
    "get_media_insights_dav_features_serialized", "compile_media_insights_request_serialized",
    "decompile_media_insights_response_serialized", "upgrade_media_insights_dav_to_latest",
    "get_media_insights_data_room_requirements_serialized",
    "compile_ab_media_dav_serialized", "create_ab_media_dav_serialized", "get_ab_media_dav_features_serialized",
    "compile_ab_media_request_serialized", "decompile_ab_media_response_serialized",
    "upgrade_ab_media_dav_to_latest", "get_ab_media_data_room_requirements_serialized",
    "get_parameter_payloads", "does_audience_depend_on_lookalike_audience", "get_audience_dependencies",
)

_last = {"room": None, "commit": None}  # the room compiled last, the high level of its first commit


def _plain(value):
    if isinstance(value, (bytes, bytearray)):
        return {"b64": base64.b64encode(bytes(value)).decode()}
    if isinstance(value, (list, tuple)):
        return [_plain(v) for v in value]
    if isinstance(value, (str, int, float, bool, dict)) or value is None:
        return value
    raise TypeError("not recorded")


def _wrap(module, name, out):
    original = getattr(module, name)

    @functools.wraps(original)
    def recorded(*args, **kwargs):
        result = original(*args, **kwargs)
        values = list(args) + list(kwargs.values())
        if name == "compile_data_science_commit" or name == "verify_configuration_commit":
            first = name == "compile_data_science_commit" and _last["commit"] is None
            verifies_first = name == "verify_configuration_commit" and bytes(values[1]) == _last["commit"]
            if _last["room"] is not None and (first or verifies_first):
                values[-1] = {"room": _last["room"]}
            if first:
                _last["commit"] = bytes(result.high_level)
        try:
            line = json.dumps({"fn": name, "args": _plain(values)})
        except TypeError:
            line = None
        if line is not None and len(line) < 200_000:
            out.write(line + "\n")
            out.flush()
        if name == "compile_data_science_data_room":
            _last["room"] = values[0]
            _last["commit"] = None
        return result

    setattr(module, name, recorded)


def pytest_configure(config):
    path = os.environ.get("ZRC_RECORD")
    if not path:
        return
    import zantrel_dav_compiler._zrc_py as m
    out = open(path, "a", encoding="utf-8")
    for name in RECORDED:
        _wrap(m, name, out)
