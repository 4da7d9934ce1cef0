"""Spark in the nodes: the settings of a node's Spark session, and the package's tables as Spark
reads and writes them. The nodes hand their tables to each other as Parquet datasets (folders
that Spark writes, named "<table>.parquet") and JSON files."""
import math
import os
import shutil

import pandas as pd

from . import data_lab

# One shuffle partition per this many bytes of input, from one to MAX_PARTITIONS.
PARTITION_BYTES = 64 * 2**20
MAX_PARTITIONS = 200


def input_size(path):
    """The bytes of the file or dataset folder at PATH; nothing for a missing one."""
    if os.path.isfile(path):
        return os.path.getsize(path)
    return sum(os.path.getsize(os.path.join(folder, name)) for folder, _, names in os.walk(path) for name in names)


def get_spark_config(paths):
    """The settings of a Spark session that reads the inputs PATHS (files or datasets, a missing
    one counting as empty): as many shuffle partitions as the inputs fill PARTITION_BYTES, at
    least one, and input files split at that size. A list of (name, value) pairs, as the worker's
    `spark_session` takes them."""
    size = sum(input_size(path) for path in paths)
    partitions = min(MAX_PARTITIONS, max(1, math.ceil(size / PARTITION_BYTES)))
    return [
        ("spark.sql.shuffle.partitions", str(partitions)),
        ("spark.default.parallelism", str(partitions)),
        ("spark.sql.files.maxPartitionBytes", str(PARTITION_BYTES)),
    ]


def read_csv(ss, path, table):
    """The published table TABLE at PATH (see `data_lab`), every cell as text, as a pandas frame
    named by its columns. An empty file is an empty table."""
    frame = ss.read.csv(path, header=False).toPandas()
    if frame.shape == (0, 0):
        frame = pd.DataFrame(columns=range(len(data_lab.COLUMNS[table] or ())), dtype=str)
    return data_lab.name_columns(frame, table)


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
