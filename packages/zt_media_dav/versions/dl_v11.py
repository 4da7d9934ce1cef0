"""Versions of the documents the package reads."""

AUDIENCES_JSON_SUPPORTED_VERSION = "v1"
