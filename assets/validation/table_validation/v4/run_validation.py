"""Table validation script, version v4.

Validates an uploaded table (CSV without a header line) against its validation configuration: the
image's validation executable tests the column and table rules through a parallel driver (one run
for a small table, parallel chunks with merged reports for a large one), this script adds the
uniqueness check with Spark and writes the validated dataset as CSV or, with Spark, as Parquet.

A table that fails its rules is no failure of this script: the report says so and the check node
fails the run.
"""
import argparse
import json
import os
import subprocess
import sys
import time

# The validation executable prints a backtrace when it fails.
os.environ["RUST_BACKTRACE"] = "1"

TMP_DIR = "/tmp"
SCRATCH_DIR = "/scratch"
CGROUP_DIR = "/sys/fs/cgroup"
# Inputs below this size go to the executable in one run; larger ones are cut into chunks
# of at most this size that are validated side by side.
CHUNK_SIZE_BYTES = 64 * 1024 * 1024

# Duplicate records kept per unique key; the total still counts every duplicate.
NUM_ERRORS_RECORD_BY_KEY_TUPLE = 10
ROW_NUM_COLUMN = "row_nr"
MAX_RECORDED_ERRORS = 499
MERGE_INTERVAL = 64
MAX_PARALLELISM = 12

# The input with each record's 0-based number and a comma in front. The chunks lose the
# numbers on their way to the executable, but Spark reads them as the row_nr column, so
# duplicates are reported by their record's number in the input.
WORKING_COPY = SCRATCH_DIR + "/dataset.csv"

# Shared by the driver's shell scripts. `py NAME ARGS...` calls the function NAME of this script
# (path $script) in a new Python process, with ARGS as its command line.
SHELL_PRELUDE = r"""set -euo pipefail
py() {
    local module
    module=$(basename "$script" .py)
    (cd "$(dirname "$script")" && python3 -c "from $module import $1; $1()" "${@:2}")
}
"""

# run.sh BIN CONFIG INPUT REPORT TYPES CHUNK_SIZE SCRIPT
RUN_SH = r"""
bin=$1 config=$2 input=$3 report=$4 types=$5 chunk_size=$6 script=$7
size=$(stat -c %s "$input")
if (( size < chunk_size )); then
    trap 'rm -f "$input.temp"' EXIT
    py strip_row_numbers "$input" "$input.temp"
    "$bin" "$config" "$input.temp" "$report" "$types"
    exit 0
fi

if [ -f "$cgroup/memory.max" ]; then
    limit=$(< "$cgroup/memory.max")
elif [ -f "$cgroup/memory/memory.limit_in_bytes" ]; then
    limit=$(< "$cgroup/memory/memory.limit_in_bytes")
else
    echo "Cannot determine available memory" >&2
    exit 1
fi
if ! [[ $limit =~ ^[0-9]+$ ]]; then
    # No limit on the container ("max"): the machine's available memory bounds the workers.
    limit=$(( $(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo) * 1024 ))
fi
by_memory=$(( (limit - 64 * 1024 * 1024) / (128 * 1024 * 1024 + chunk_size) ))
by_cpu=$(( $(nproc) - 1 ))
parallelism=$(( by_memory < by_cpu ? by_memory : by_cpu ))
parallelism=$(( parallelism > max_parallelism ? max_parallelism : parallelism ))
# A single processor or a small limit still gets one worker, or the chunks would wait forever.
parallelism=$(( parallelism < 1 ? 1 : parallelism ))
echo "Parallelism is $parallelism"

rm -f "$tmp/task" "$tmp/result" "$tmp/chunk_count" "$tmp/merge_low_watermark" \
    "$tmp/merge_row_offset" "$tmp/merge_current" "$tmp/merge_types"
mkfifo "$tmp/task" "$tmp/result"
exec 3<> "$tmp/task" 4<> "$tmp/result"
py write_chunk_config "$config" "$tmp/chunk_config"
for (( i = 0; i < parallelism; i++ )); do
    echo "$bin $tmp/chunk_config" >&3
done
bash "$tmp/merge.sh" "$report" "$types" "$script" &
merge=$!
trap 'kill "$merge" 2> /dev/null || :' EXIT
py split_input "$input" "$chunk_size"
echo "chunk_count $(< "$tmp/chunk_count")" >&4
wait "$merge"
py check_table_rules "$config" "$report"
"""

# filter.sh ROWS, with a chunk of ROWS records on its standard input, the task queue on descriptor 3
# and the result queue on descriptor 4.
FILTER_SH = r"""
rows=$1
read -r bin config <&3
if [ "$bin" = error ]; then
    exit 1
fi
n=1
if [ -f "$tmp/chunk_count" ]; then
    n=$(( $(< "$tmp/chunk_count") + 1 ))
fi
printf %s "$n" > "$tmp/chunk_count"
data=$tmp/input_$n.csv report=$tmp/output_$n.json types=$tmp/types_$n count=$tmp/row_count_$n
cat > "$data"
{
    # The report gets its name only when the chunk is complete: the merge takes a chunk whose
    # report exists as done.
    complete=0
    "$bin" "$config" "$data" "$report.part" "$types" && printf %s "$rows" > "$count" &&
        mv "$report.part" "$report" && complete=1
    rm -f "$data"
    if (( complete )); then
        echo "result $report $types $count" >&4
        echo "$bin $config" >&3
    else
        echo error >&4
        echo error >&3
    fi
} &
"""

# merge.sh REPORT TYPES SCRIPT, with the result queue on descriptor 4.
MERGE_SH = r"""
report=$1 types=$2 script=$3
chunks=-1 count=0
while read -r kind value <&4; do
    case $kind in
        chunk_count) chunks=$value ;;
        error) echo "Error during validation" >&2; exit 1 ;;
        *)
            count=$(( count + 1 ))
            if (( count % merge_interval == 0 )); then
                echo "Merge high=$count"
                py merge_result "$count"
            fi ;;
    esac
    if (( count == chunks )); then
        py merge_result "$count"
        mv "$tmp/merge_current" "$report"
        if [ -f "$tmp/merge_types" ]; then
            mv "$tmp/merge_types" "$types"
        fi
        exit 0
    fi
done
"""


def write_driver_scripts():
    settings = (f"tmp={TMP_DIR}\ncgroup={CGROUP_DIR}\nmax_parallelism={MAX_PARALLELISM}\n"
                f"merge_interval={MERGE_INTERVAL}\n")
    for name, body in (("run.sh", RUN_SH), ("filter.sh", FILTER_SH), ("merge.sh", MERGE_SH)):
        with open(f"{TMP_DIR}/{name}", "w") as script:
            script.write(settings + SHELL_PRELUDE + body)


# CSV records. A line break inside a quoted field belongs to its record, so records, not lines,
# are numbered, cut into chunks and stripped of their numbers.

def ends_in_quotes(line, quoted):
    """Whether LINE ends inside a quoted field, QUOTED telling whether it starts inside one. A quote
    opens a field only at its start; inside, two quotes stand for one."""
    pos = 0
    while True:
        if quoted:
            end = line.find(b'"', pos)
            if end < 0:
                return True
            if line.startswith(b'"', end + 1):
                pos = end + 2
                continue
            quoted = False
            pos = end + 1
        elif line.startswith(b'"', pos):
            quoted = True
            pos += 1
            continue
        comma = line.find(b",", pos)
        if comma < 0:
            return False
        pos = comma + 1


def iter_records(file):
    """The records of the binary FILE, each with its line break; an unclosed quote runs to the
    end of the file."""
    pending = []
    quoted = False
    for line in file:
        if pending or b'"' in line:
            quoted = ends_in_quotes(line, quoted)
            pending.append(line)
            if quoted:
                continue
            line = b"".join(pending)
            pending = []
        yield line
    if pending:
        yield b"".join(pending)


def add_row_numbers(source, target):
    """Writes each record of SOURCE to TARGET after its 0-based number and a comma; tells whether a
    record spans lines."""
    multiline = False
    with open(source, "rb") as src, open(target, "wb") as out:
        for number, record in enumerate(iter_records(src)):
            out.write(b"%d," % number + record)
            multiline = multiline or record.find(b"\n", 0, len(record) - 1) >= 0
    return multiline


def without_row_number(record):
    return record[record.index(b",") + 1:]


def remove_row_numbers(source, target):
    with open(source, "rb") as src, open(target, "wb") as out:
        for record in iter_records(src):
            out.write(without_row_number(record))


# Entry points of the driver, called through `py` with their arguments on the command line.

def strip_row_numbers():
    remove_row_numbers(sys.argv[1], sys.argv[2])


def write_chunk_config():
    """Writes the configuration for single chunks: the table rules hold for the whole table, so a
    chunk is validated without them and check_table_rules applies them to the merged result."""
    with open(sys.argv[1]) as config_file:
        config = json.load(config_file)
    config["config"].pop("table", None)
    with open(sys.argv[2], "w") as config_file:
        json.dump(config, config_file)


def split_input():
    """Hands the records of the input, without their numbers, to the chunk filter in chunks of at
    most the chunk size (a longer record goes alone), one chunk after another."""
    path, chunk_size = sys.argv[1], int(sys.argv[2])
    chunk, size = [], 0
    with open(path, "rb") as file:
        for record in iter_records(file):
            if chunk and size + len(record) > chunk_size:
                filter_chunk(chunk)
                chunk, size = [], 0
            chunk.append(without_row_number(record))
            size += len(record)
    if chunk:
        filter_chunk(chunk)


def filter_chunk(records):
    """Runs filter.sh on one chunk, passing on both queues. The record count goes along: a line
    count in the shell would also count line breaks inside quoted fields. filter.sh returns once the
    chunk is on disk, so the next chunk is cut while this one is validated; its failure (a worker
    reported an error) ends the splitting."""
    status = subprocess.run(["bash", f"{TMP_DIR}/filter.sh", str(len(records))],
                            input=b"".join(records), pass_fds=(3, 4)).returncode
    if status != 0:
        sys.exit(status)


def read_state(name, default):
    try:
        with open(f"{TMP_DIR}/{name}") as state:
            return state.read()
    except FileNotFoundError:
        return default


def write_state(name, text):
    with open(f"{TMP_DIR}/{name}", "w") as state:
        state.write(text)


def merge_result():
    """Merges the chunk reports up to the high watermark (the command line's number) into the
    running report, strictly in chunk order, stopping at the first chunk not yet done."""
    high = int(sys.argv[1])
    low = int(read_state("merge_low_watermark", "0"))
    row_offset = int(read_state("merge_row_offset", "0"))
    merged = json.loads(read_state("merge_current", "null")) or {
        "version": "v0",
        "report": {
            "columns": [],
            "schema": {"recordedErrors": [], "numErrorsTotal": 0},
            "table": {"recordedErrors": [], "numErrorsTotal": 0},
            "outcome": "PASSED",
            "numInvalidRowsTotal": 0,
        },
    }
    for n in range(low + 1, high + 1):
        report_path = f"{TMP_DIR}/output_{n}.json"
        if not os.path.exists(report_path):
            break
        with open(report_path) as report_file:
            chunk = json.load(report_file)
        os.remove(report_path)
        rows = int(read_state(f"row_count_{n}", None))
        os.remove(f"{TMP_DIR}/row_count_{n}")
        merge_chunk_report(merged["report"], chunk["report"], row_offset)
        if os.path.exists(f"{TMP_DIR}/types_{n}"):
            os.replace(f"{TMP_DIR}/types_{n}", f"{TMP_DIR}/merge_types")
        row_offset += rows
        low = n
    write_state("merge_low_watermark", str(low))
    write_state("merge_row_offset", str(row_offset))
    write_state("merge_current", json.dumps(merged, separators=(",", ":")))


def merge_chunk_report(merged, chunk, row_offset):
    """Adds a chunk's report to the running one: totals in full, recorded errors up to the caps,
    row numbers raised by the rows of the chunks before."""
    recorded = sum(len(entry["recordedErrors"]) for entry in merged["columns"])
    by_column = {entry["column"]: entry for entry in merged["columns"]}
    for entry in chunk["columns"]:
        target = by_column.get(entry["column"])
        if target is None:
            target = {"column": entry["column"], "recordedErrors": [], "numErrorsTotal": 0}
            merged["columns"].append(target)
            by_column[entry["column"]] = target
        kept = entry["recordedErrors"][:max(0, MAX_RECORDED_ERRORS - recorded)]
        for error in kept:
            error["location"]["row"] += row_offset
        target["recordedErrors"] += kept
        target["numErrorsTotal"] += entry["numErrorsTotal"]
        recorded += len(kept)
    merge_errors(merged["schema"], chunk["schema"], row_offset)
    merge_errors(merged["table"], chunk["table"], None)
    if chunk["outcome"] != "PASSED":
        merged["outcome"] = "FAILED"
    merged["numInvalidRowsTotal"] += chunk["numInvalidRowsTotal"]


def merge_errors(merged, chunk, row_offset):
    kept = chunk["recordedErrors"][:max(0, MAX_RECORDED_ERRORS - len(merged["recordedErrors"]))]
    if row_offset is not None:
        for error in kept:
            error["row"] += row_offset
    merged["recordedErrors"] += kept
    merged["numErrorsTotal"] += chunk["numErrorsTotal"]


def check_table_rules():
    """Applies the row-count rule of the configuration (first argument) to the whole chunked table
    and records a violation in the merged report (second argument). A chunked table is never
    empty, and uniqueness is checked later on the whole table."""
    config_path, report_path = sys.argv[1], sys.argv[2]
    with open(config_path) as config_file:
        table = json.load(config_file)["config"].get("table") or {}
    bounds = table.get("numRows") or {}
    rows = int(read_state("merge_row_offset", "0"))
    errors = []
    if bounds.get("atLeast") is not None and rows < bounds["atLeast"]:
        errors.append({"code": "TOO_FEW_ROWS", "numRows": rows, "atLeast": bounds["atLeast"]})
    if bounds.get("atMost") is not None and rows > bounds["atMost"]:
        errors.append({"code": "TOO_MANY_ROWS", "numRows": rows, "atMost": bounds["atMost"]})
    if not errors:
        return
    with open(report_path) as report_file:
        report = json.load(report_file)
    report["report"]["table"]["recordedErrors"] += errors
    report["report"]["table"]["numErrorsTotal"] += len(errors)
    report["report"]["outcome"] = "FAILED"
    with open(report_path, "w") as report_file:
        json.dump(report, report_file, separators=(",", ":"))


# The validated table.

def table_columns(config):
    """(name, format, nullable) of each configured column, in order."""
    return [(column.get("name") or f"c{i}", column.get("formatType"),
             column.get("allowNull") is not False)
            for i, column in enumerate(config["columns"])]


def spark_fields(columns):
    from pyspark.sql import types as T
    kinds = {"INTEGER": T.IntegerType(), "FLOAT": T.FloatType()}
    return [T.StructField(name, kinds.get(kind, T.StringType()), nullable)
            for name, kind, nullable in columns]


def open_spark(**options):
    from zantrel_util.spark import spark_session
    return spark_session(SCRATCH_DIR, "Validation", **options)


def read_spark(spark, columns, multiline):
    """The working copy: the row number, then the table's columns. Records that span lines cannot
    be split between tasks, so they are asked for only when the table has some."""
    from pyspark.sql import types as T
    schema = T.StructType([T.StructField(ROW_NUM_COLUMN, T.IntegerType(), False)]
                          + spark_fields(columns))
    return (spark.read.schema(schema).option("header", False).option("escape", '"')
            .option("multiLine", multiline).csv(WORKING_COPY))


def duplicate_record(row, key_columns):
    return {"code": "DUPLICATE_KEY", "location": {"row": row, "columns": key_columns}}


def find_duplicates_spark(frame, columns, unique_keys):
    from pyspark.sql import Window, functions as F
    start = time.time()
    records, total = [], 0
    for key in unique_keys:
        group = Window.partitionBy(*[columns[c][0] for c in key["columns"]])
        duplicates = (frame.select(ROW_NUM_COLUMN, F.count("*").over(group).alias("group_size"))
                      .where(F.col("group_size") > 1))
        total += duplicates.count()
        rows = (duplicates.select(ROW_NUM_COLUMN).orderBy(ROW_NUM_COLUMN)
                .limit(NUM_ERRORS_RECORD_BY_KEY_TUPLE).collect())
        records += [duplicate_record(row[0], key["columns"]) for row in rows]
    print(f"Finding duplicates took {minutes_since(start)} min")
    return records, total


def update_report(path, records, total):
    """Adds the uniqueness section to the report; any duplicate fails the table."""
    with open(path) as report_file:
        report = json.load(report_file)
    report["report"]["uniqueness"] = {"recordedErrors": records, "numErrorsTotal": total}
    if total > 0:
        report["report"]["outcome"] = "FAILED"
    with open(path, "w") as report_file:
        json.dump(report, report_file, indent=2)


def write_csv(path):
    try:
        remove_row_numbers(WORKING_COPY, path)
    except (OSError, ValueError):
        sys.exit("Failed to remove line numbers")


def minutes_since(start):
    return f"{(time.time() - start) / 60:f}"


def parse_args():
    parser = argparse.ArgumentParser("Validation", description="Validation of input data")
    parser.add_argument("-i", "--input", required=True, help="the data to be validated")
    parser.add_argument("-c", "--config", required=True, help="the validation configuration")
    parser.add_argument("-b", "--bin", required=True, help="the validation executable")
    parser.add_argument("-o", "--output", required=True,
                        help="the validated dataset; Parquet when the path ends with .parquet")
    parser.add_argument("-r", "--report", required=True, help="the validation report")
    parser.add_argument("-t", "--types", required=True, help="the column type information")
    return parser.parse_args()


def main():
    sys.stdout.reconfigure(line_buffering=True)
    args = parse_args()
    write_driver_scripts()
    try:
        validate(args)
    finally:
        if os.path.exists(WORKING_COPY):
            os.remove(WORKING_COPY)


def validate(args):
    start = time.time()
    try:
        multiline = add_row_numbers(args.input, WORKING_COPY)
    except OSError:
        sys.exit("Failed to add line numbers")
    print(f"Initial copy took {minutes_since(start)} min")

    start = time.time()
    driver = ["bash", f"{TMP_DIR}/run.sh", args.bin, os.path.abspath(args.config), WORKING_COPY,
              os.path.abspath(args.report), os.path.abspath(args.types), str(CHUNK_SIZE_BYTES),
              os.path.abspath(sys.argv[0])]
    status = subprocess.run(driver).returncode
    print(f"Validation pipeline took {minutes_since(start)} min")
    if status != 0:
        sys.exit("Validation command error")

    write_parquet = args.output.endswith(".parquet")
    with open(args.config) as config_file:
        config = json.load(config_file)["config"]
    columns = table_columns(config)
    unique_keys = ((config.get("table") or {}).get("uniqueness") or {}).get("uniqueKeys") or []
    empty = os.path.getsize(WORKING_COPY) == 0

    if unique_keys and not empty:
        with open_spark(input_files=[WORKING_COPY]) as spark:
            start = time.time()
            frame = read_spark(spark, columns, multiline).persist()
            frame.count()
            print(f"Persisting DF took {minutes_since(start)} min")
            update_report(args.report, *find_duplicates_spark(frame, columns, unique_keys))
            start = time.time()
            if write_parquet:
                frame.drop(ROW_NUM_COLUMN).write.parquet(args.output)
            else:
                write_csv(args.output)
            print(f"Writing out file took {minutes_since(start)} min")
    elif write_parquet and empty:
        # A dataset with the table's schema, no rows.
        from pyspark.sql import types as T
        with open_spark() as spark:
            frame = spark.createDataFrame([], T.StructType(spark_fields(columns)))
            frame.write.parquet(args.output)
    elif write_parquet:
        with open_spark(input_files=[WORKING_COPY]) as spark:
            read_spark(spark, columns, multiline).drop(ROW_NUM_COLUMN).write.parquet(args.output)
    else:
        write_csv(args.output)


if __name__ == "__main__":
    main()
