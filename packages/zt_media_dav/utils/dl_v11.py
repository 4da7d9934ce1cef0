"""File utilities of the nodes, and the package's tables as Spark reads and writes them.

The nodes hand their tables to each other as Parquet datasets (folders that Spark writes, named
"<table>.parquet"). A dataset written with `write_parquet_with_size` carries a metadata file with
the uncompressed size of its data, which later nodes read instead of the data to size their work.
"""
import json
import os
import shutil

import pandas as pd

METADATA_FILE = "_zt_metadata.json"


def copy_file_or_dir(source, target):
    """Copies the file or directory SOURCE to TARGET, replacing what TARGET held."""
    if os.path.isdir(source):
        if os.path.exists(target):
            shutil.rmtree(target)
        shutil.copytree(source, target)
    else:
        os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
        shutil.copyfile(source, target)


def uncompressed_size(frame):
    """The bytes of FRAME's data in memory (a pandas frame)."""
    return int(frame.memory_usage(index=False, deep=True).sum())


def write_parquet_with_size(ss, frame, path):
    """The pandas FRAME as the Parquet dataset PATH, with its uncompressed size in the metadata file."""
    ss.createDataFrame(frame).write.mode("overwrite").parquet(path)
    with open(os.path.join(path, METADATA_FILE), "w") as f:
        json.dump({"uncompressed_size": uncompressed_size(frame)}, f)


def read_size(path):
    """The uncompressed size that the dataset at PATH was written with; None without metadata."""
    try:
        with open(os.path.join(path, METADATA_FILE)) as f:
            return int(json.load(f)["uncompressed_size"])
    except (OSError, ValueError, KeyError, TypeError):
        return None


def original_file_size(validation_report_path):
    """The size of the file as it was uploaded, from the validation report beside a validated
    dataset; None when the report does not say."""
    try:
        with open(validation_report_path) as f:
            report = json.load(f)
    except (OSError, ValueError):
        return None
    size = (report.get("report") or {}).get("originalFileSizeBytes")
    return int(size) if isinstance(size, int) and size >= 0 else None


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
