"""Versions of the files the package reads and writes."""

# The version of "audiences.json", the advertiser's audience definitions, that the package reads
# and the audience views write.
AUDIENCES_JSON_SUPPORTED_VERSION = "v1"
