"""Logging of the package.

Records go to standard error, which the worker keeps as the node's container log; the room's
debug nodes copy that log out. Outside debug mode only warnings are logged, so that nothing about
the data leaves the enclave through a log.
"""
import logging
import sys

PACKAGE = "zt_media_dav"
FORMAT = "%(asctime)s %(levelname)s %(name)s: %(message)s"


def configure(debug):
    """Sends the package's records to standard error, at level INFO in debug mode."""
    root = logging.getLogger(PACKAGE)
    if not root.handlers:
        handler = logging.StreamHandler(sys.stderr)
        handler.setFormatter(logging.Formatter(FORMAT))
        root.addHandler(handler)
        root.propagate = False
    root.setLevel(logging.INFO if debug else logging.WARNING)
