"""The package's logger "zt-media-dav".

Configured once, when the package is imported: level INFO, one handler writing to standard output,
which the worker keeps as the node's log. The statistics scripts raise the level to DEBUG.
"""
import logging
import sys

LOGGER_NAME = "zt-media-dav"
FORMAT = "%(asctime)s - %(name)s - %(levelname)s: %(message)s"
DATE_FORMAT = "%Y-%m-%d %H:%M:%S"


def _configure():
    logger = logging.getLogger(LOGGER_NAME)
    for handler in list(logger.handlers):
        logger.removeHandler(handler)
    handler = logging.StreamHandler(sys.stdout)
    handler.setFormatter(logging.Formatter(FORMAT, DATE_FORMAT))
    logger.addHandler(handler)
    logger.setLevel(logging.INFO)
    logger.propagate = False
    return logger


_logger = _configure()


def get_logger():
    return _logger
