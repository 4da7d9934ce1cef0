"""Versions of the documents the package reads and writes."""

# The version of the audiences document ("audiences.json") that this package writes, and the
# newest it reads.
AUDIENCES_JSON_SUPPORTED_VERSION = 1


def check_audiences_json_version(document):
    """Refuses an audiences document newer than this package."""
    from .error import MediaDavError

    version = document.get("version", AUDIENCES_JSON_SUPPORTED_VERSION)
    if not isinstance(version, int) or version > AUDIENCES_JSON_SUPPORTED_VERSION:
        raise MediaDavError.from_safe("The audiences document has a version this room does not read")
