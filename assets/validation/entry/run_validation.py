"""Runs the room's validation package on the uploaded table.

A failing table is no error here: the check node fails the run.
"""
import json
import logging
import os
import shutil
import tempfile

INPUT_DIR = "/input"
OUTPUT_DIR = "/output"
SCRATCH_DIR = "/scratch"

logging.getLogger("zt_validation").setLevel(logging.INFO)

with open(f"{INPUT_DIR}/args.json") as args_file:
    args = json.load(args_file)
write_parquet = args["should_write_parquet"]
drop_invalid_rows = args["should_drop_invalid_rows"]
force_spark = args["force_spark_validation"]
suffix = "parquet" if write_parquet else "csv"

os.environ["VALIDATION_N_CONCURRENT_THREADS"] = "30"
os.environ["VALIDATION_DATA_CHANNEL_SIZE"] = "60"

# Imported late: the package may read the environment on import.
import zt_validation  # noqa: E402

temp_dir = tempfile.mkdtemp(dir=SCRATCH_DIR)
try:
    zt_validation.run(
        input_path=f"{INPUT_DIR}/input_data",
        config_path=f"{INPUT_DIR}/validation_config",
        types_path=f"{OUTPUT_DIR}/types",
        output_path=f"{OUTPUT_DIR}/dataset.{suffix}",
        report_path=f"{OUTPUT_DIR}/validation-report.json",
        force_spark=force_spark,
        drop_invalid_rows=drop_invalid_rows,
        temp_dir=temp_dir,
    )
finally:
    shutil.rmtree(temp_dir, ignore_errors=True)
