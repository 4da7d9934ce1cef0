"""The Spark session of a node, opened by the package over the files the node reads.

The worker supplies Spark (`zantrel_util.spark`); the package sizes the session's shuffle to its
inputs (`utils.get_spark_config`). An input may be a glob: every file or dataset it names counts.
"""
import contextlib
import glob
import os
import tempfile

from . import utils

SCRATCH = "/scratch"


def expand(input_files):
    """The paths INPUT_FILES name, globs expanded, in order."""
    paths = []
    for path in input_files:
        paths.extend(sorted(glob.glob(path)) if glob.has_magic(path) else [path])
    return paths


@contextlib.contextmanager
def spark_session(input_files, temp_dir=SCRATCH, name="zt-media-dav"):
    """A session sized for INPUT_FILES, its temporary files in TEMP_DIR (the system's temporary
    directory where the worker has no such directory)."""
    from zantrel_util.spark import spark_session as worker_session

    if not os.path.isdir(temp_dir):
        temp_dir = tempfile.gettempdir()
    with worker_session(temp_dir, name=name, config=utils.get_spark_config(expand(input_files))) as ss:
        yield ss
