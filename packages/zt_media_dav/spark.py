"""The Spark session of a node, sized to its container.

Spark runs in local mode inside the container. Its heap takes most of the container's memory,
leaving room for the JVM's own memory and for Python; its scratch space and the JVM's home and
temporary directories live in fresh directories under the node's scratch space.
"""
import contextlib
import os
import tempfile

import psutil
from pyspark.sql import SparkSession

from .error import MediaDavError
from .logger import get_logger

CGROUP_V2_MEMORY = "/sys/fs/cgroup/memory.max"
CGROUP_V1_MEMORY = "/sys/fs/cgroup/memory/memory.limit_in_bytes"
GIB = 1 << 30
ASSUMED_CONTAINER_MEMORY = 4 * GIB
# Room left to the JVM beyond its heap and to the Python process; also the smallest heap that runs.
MIN_MEMORY = 2 * GIB
HEAP_SHARE = 0.95
PAGE = 4096


def container_memory():
    """The container's memory limit in bytes. "max" (no limit), or a limit beyond the machine's
    memory (an unlimited cgroup v1 reports a number near 2**63), is the memory available."""
    path = CGROUP_V2_MEMORY if os.path.exists(CGROUP_V2_MEMORY) else CGROUP_V1_MEMORY
    try:
        with open(path) as f:
            text = f.read().strip()
        limit = None if text == "max" else int(text)
    except (OSError, ValueError):
        get_logger().info("Unable to determine available memory from cgroup, assuming 4G")
        return ASSUMED_CONTAINER_MEMORY
    if limit is None or limit > psutil.virtual_memory().total:
        return psutil.virtual_memory().available
    return limit


def spark_memory():
    """The heap of Spark's driver in bytes: SPARK_MEMORY when set, else 0.95 of the container's
    memory less the room of MIN_MEMORY, but never below MIN_MEMORY while the container holds that
    much (a 4 GiB container would get 1.9 GiB and never start), and never above the container."""
    if "SPARK_MEMORY" in os.environ:
        return int(os.environ["SPARK_MEMORY"])
    container = container_memory()
    return min(container, max(MIN_MEMORY, int(HEAP_SHARE * (container - MIN_MEMORY))))


def spark_settings(config, parallelism, memory, local_dir):
    """CONFIG (setting pairs) followed by the settings of this module that it does not name."""
    named = {key for key, _ in config}
    defaults = [
        ("spark.sql.files.maxPartitionBytes", 67108864),
        ("spark.driver.cores", str(parallelism)),
        ("spark.driver.memory", str(memory)),
        ("spark.memory.fraction", "0.4"),
        ("spark.sql.adaptive.coalescePartitions.parallelismFirst", "false"),
        ("spark.local.dir", local_dir),
    ]
    return list(config) + [(key, value) for key, value in defaults if key not in named]


@contextlib.contextmanager
def spark_session(temp_dir="/scratch", name="Spark", config=(), parallelism=8):
    """A Spark session of PARALLELISM threads configured with CONFIG and the sizing above;
    stopped, and its directories removed, when the context ends."""
    with tempfile.TemporaryDirectory(prefix="java-", dir=temp_dir) as java_dir, \
            tempfile.TemporaryDirectory(prefix="spark-", dir=temp_dir) as spark_dir:
        memory = spark_memory() // PAGE * PAGE
        if memory < MIN_MEMORY:
            raise MediaDavError.from_safe(
                f"Not enough memory for the JVM (requested {memory}, but minimum is 2G)")
        settings = spark_settings(config, parallelism, memory, spark_dir)
        os.environ["SPARK_EXECUTOR_POOL_SIZE"] = str(parallelism)
        os.environ["JDK_JAVA_OPTIONS"] = f'-Duser.home="{java_dir}" -Djava.io.tmpdir="{java_dir}"'
        builder = SparkSession.builder.appName(name).master(f"local[{parallelism}]")
        for key, value in settings:
            builder = builder.config(key, value)
        get_logger().info("Spark settings:\n" + "\n".join(f"{key}={value}" for key, value in settings))
        session = builder.getOrCreate()
        try:
            yield session
        finally:
            try:
                session.stop()
            except Exception:
                pass
