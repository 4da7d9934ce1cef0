"""File utilities, the settings of the runtime's Spark session, and the package's tables as Spark
reads and writes them.

The session is sized to the container's memory and CPUs and to the largest input, so that every CPU
gets at least three tasks while no partition falls below 32 MiB. The media analyses hand their
tables to each other as Parquet datasets (folders that Spark writes, named "<table>.parquet").
"""
import math
import os
import shutil

import pandas as pd
import psutil

from .error import MediaDavError

CGROUP_V2_MEMORY = "/sys/fs/cgroup/memory.max"
CGROUP_V1_MEMORY = "/sys/fs/cgroup/memory/memory.limit_in_bytes"
MIB = 1 << 20
GIB = 1 << 30
ASSUMED_CONTAINER_MEMORY = 4 * GIB
PAGE = 4096
MIN_PARTITION_SIZE = 32 * MIB
TASKS_PER_CPU = 3
PARTITIONS_OF_EMPTY_INPUT = 200


def container_memory():
    """The container's memory limit in bytes. "max" (no limit), or a limit beyond the machine's
    memory (an unlimited cgroup v1 reports a number near 2**63), is the memory available."""
    path = CGROUP_V2_MEMORY if os.path.exists(CGROUP_V2_MEMORY) else CGROUP_V1_MEMORY
    try:
        with open(path) as f:
            text = f.read().strip()
        limit = None if text == "max" else int(text)
    except (OSError, ValueError):
        print("Unable to determine available memory from cgroup, assuming 4G")
        return ASSUMED_CONTAINER_MEMORY
    if limit is None or limit > psutil.virtual_memory().total:
        return psutil.virtual_memory().available
    return limit


def parquet_file_size(path):
    """The uncompressed size of a Parquet file's data, from its footer."""
    import pyarrow.parquet as pq
    metadata = pq.read_metadata(path)
    return sum(metadata.row_group(g).column(c).total_uncompressed_size
               for g in range(metadata.num_row_groups) for c in range(metadata.row_group(g).num_columns))


def parquet_size(path):
    """Uncompressed size of a Parquet file or of the Parquet files below a directory."""
    if os.path.isdir(path):
        return sum(parquet_size(entry.path) for entry in os.scandir(path))
    return parquet_file_size(path) if path.endswith(".parquet") else 0


def file_size(path):
    """Size of an input: a Parquet dataset's uncompressed data, else its bytes on disk."""
    if not os.path.isfile(path) and not os.path.isdir(path):
        raise MediaDavError.from_safe(f"The path {path} is neither a file nor a directory.")
    if path.endswith(".parquet"):
        return parquet_size(path)
    if os.path.isfile(path):
        return os.path.getsize(path)
    return sum(os.path.getsize(os.path.join(folder, name))
               for folder, _, names in os.walk(path) for name in names)


def number_of_partitions(size, memory, cpu_count):
    if size == 0:
        return PARTITIONS_OF_EMPTY_INPUT
    tasks = TASKS_PER_CPU * cpu_count
    max_target = max(MIN_PARTITION_SIZE, int(0.5 * memory / tasks) // MIB * MIB)
    target = float(max_target)
    while int(size / target) < tasks and target / 2 >= MIN_PARTITION_SIZE:
        target /= 2
    print(f"File size: {size}")
    print(f"Max target partition size: {max_target}")
    print(f"Target partition size: {target}")
    return math.ceil(size / target)


def get_spark_config(input_files, extra_room=GIB):
    """Settings of the Spark session for a run over INPUT_FILES, as (name, value) pairs; EXTRA_ROOM
    is the container memory left outside Spark (512 MiB when given as 0 or None)."""
    memory = container_memory() - (extra_room or 512 * MIB)
    cpu_count = os.cpu_count()
    size = max((file_size(path) for path in input_files), default=0)
    partitions = number_of_partitions(size, memory, cpu_count)
    settings = [
        ("spark.sql.shuffle.partitions", str(partitions)),
        ("spark.default.parallelism", str(partitions)),
        ("spark.driver.cores", str(cpu_count)),
        ("spark.driver.memory", str(memory // PAGE * PAGE)),
    ]
    print("Spark settings:\n" + "\n".join(f"{key}={value}" for key, value in settings))
    return settings


def read_csv(ss, path, table):
    """The published table TABLE at PATH (see `ingest`), every cell as text, as a pandas frame
    named by its columns. An empty file is an empty table."""
    from .ingest import COLUMNS, name_columns
    frame = ss.read.csv(path, header=False).toPandas()
    if frame.shape == (0, 0):
        frame = pd.DataFrame(columns=range(len(COLUMNS[table] or ())), dtype=str)
    return name_columns(frame, table)


def read_table(ss, path):
    """The Parquet dataset at PATH as a pandas frame."""
    return ss.read.parquet(path).toPandas()


def register(ss, **paths):
    """Makes the Parquet dataset at each of PATHS a view of the session, under its keyword."""
    for name, path in paths.items():
        ss.read.parquet(path).createOrReplaceTempView(name)


def query(ss, statement):
    """The result of the SQL STATEMENT, on the session's views, as a pandas frame."""
    return ss.sql(statement).toPandas()


def write_table(ss, table, output_dir, name, temp_dir=None):
    """TABLE (a pandas frame or a Spark DataFrame) as the Parquet dataset NAME in OUTPUT_DIR.
    Given TEMP_DIR, Spark writes it there first and it moves into OUTPUT_DIR whole, so that a
    failed write leaves no partial dataset in a node's result."""
    if isinstance(table, pd.DataFrame):
        table = ss.createDataFrame(table)
    target = os.path.join(output_dir, name)
    if temp_dir is None:
        table.write.mode("overwrite").parquet(target)
        return
    staged = os.path.join(temp_dir, "zt-media-dav-" + name)
    table.write.mode("overwrite").parquet(staged)
    if os.path.exists(target):
        shutil.rmtree(target)
    shutil.move(staged, target)
