"""The Spark session a node opens over the inputs it reads.

The worker's Spark helper (`zantrel_util.spark`) starts the session; the package sizes it to the
node's inputs (`utils.get_spark_config`): as many shuffle partitions as the inputs fill.
"""
import contextlib
import os
import tempfile

from . import utils

# The node's scratch space; elsewhere the system's temporary directory.
SCRATCH = "/scratch"


def scratch_dir():
    return SCRATCH if os.path.isdir(SCRATCH) else tempfile.gettempdir()


@contextlib.contextmanager
def spark_session(input_files=(), name="zt_media_dav", temp_dir=None):
    """A session sized to INPUT_FILES (files or datasets; a missing one counts as empty)."""
    from zantrel_util.spark import spark_session as worker_session
    with worker_session(temp_dir or scratch_dir(), name, utils.get_spark_config(list(input_files))) as ss:
        yield ss
