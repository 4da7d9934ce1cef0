"""The Spark session of a node.

The worker's Spark helper (`zantrel_util.spark`) starts the session and sizes it to the node's
container; the nodes no longer name their inputs, so the package sets only what does not depend
on them: input files split at `utils.PARTITION_BYTES`.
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
def spark_session(name="zt_media_dav", temp_dir=None):
    """A session with the worker's sizing."""
    from zantrel_util.spark import spark_session as worker_session
    config = [("spark.sql.files.maxPartitionBytes", str(utils.PARTITION_BYTES))]
    with worker_session(temp_dir or scratch_dir(), name, config) as ss:
        yield ss
