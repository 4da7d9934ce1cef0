"""Table validation script, version v3.

Runs the image's validation executable over an uploaded CSV table through a parallel driver,
adds the uniqueness check with pandas and copies the table to the dataset path.

It behaves exactly like the v2 script. It stays a text of its own because every builder version
places its own script unchanged: a room compiled again must carry the same bytes.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

# The validation executable prints a backtrace when it fails.
os.environ["RUST_BACKTRACE"] = "1"

TMP_DIR = "/tmp"
CGROUP_DIR = "/sys/fs/cgroup"
CHUNK_SIZE_BYTES = 64 * 1024 * 1024

NUM_ERRORS_RECORD_BY_KEY_TUPLE = 10
MAX_RECORDED_ERRORS = 499
MERGE_INTERVAL = 64
MAX_PARALLELISM = 12

# Shared by the driver's shell scripts: `py NAME ARGS...` runs the function NAME of this script.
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
    "$bin" "$config" "$input" "$report" "$types"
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

# filter.sh ROWS: a chunk on standard input, the task queue on fd 3, the result queue on fd 4.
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

# merge.sh REPORT TYPES SCRIPT, the result queue on fd 4.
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


# A quoted field may hold line breaks: chunks are cut between records, not lines.

def ends_in_quotes(line, quoted):
    """Whether LINE ends inside a quoted field; QUOTED: whether it starts inside one."""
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
    """The records of the binary FILE, each with its line break."""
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


# Entry points of the driver, called through `py`.

def write_chunk_config():
    """Chunks are validated without the table rules, which hold for the whole table only."""
    with open(sys.argv[1]) as config_file:
        config = json.load(config_file)
    config["config"].pop("table", None)
    with open(sys.argv[2], "w") as config_file:
        json.dump(config, config_file)


def split_input():
    """Hands the input to the chunk filter in chunks of whole records."""
    path, chunk_size = sys.argv[1], int(sys.argv[2])
    chunk, size = [], 0
    with open(path, "rb") as file:
        for record in iter_records(file):
            if chunk and size + len(record) > chunk_size:
                filter_chunk(chunk)
                chunk, size = [], 0
            chunk.append(record)
            size += len(record)
    if chunk:
        filter_chunk(chunk)


def filter_chunk(records):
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
    """Merges chunk reports in order up to the high watermark or a missing one."""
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
    """Totals in full, recorded errors up to the caps, rows shifted by the chunks before."""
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
    """Applies the row-count rule to the whole chunked table."""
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


# The uniqueness check.

def duplicate_record(row, key_columns):
    return {"code": "DUPLICATE_KEY", "location": {"row": row, "columns": key_columns}}


def find_duplicates(path, unique_keys):
    """Rows repeating an earlier row's key values: (records, total). Values have the types that
    pandas infers; only an empty field is a missing value."""
    import pandas as pd
    frame = pd.read_csv(path, header=None, keep_default_na=False, na_values=[""],
                        skip_blank_lines=False)
    records, total = [], 0
    for key in unique_keys:
        mask = frame.duplicated(subset=key["columns"], keep="first")
        total += int(mask.sum())
        records += [duplicate_record(int(row), key["columns"])
                    for row in frame.index[mask][:NUM_ERRORS_RECORD_BY_KEY_TUPLE]]
    return records, total


def update_report(path, records, total):
    with open(path) as report_file:
        report = json.load(report_file)
    report["report"]["uniqueness"] = {"recordedErrors": records, "numErrorsTotal": total}
    if total > 0:
        report["report"]["outcome"] = "FAILED"
    with open(path, "w") as report_file:
        json.dump(report, report_file, indent=2)


def parse_args():
    parser = argparse.ArgumentParser("Validation", description="Validation of input data")
    parser.add_argument("-i", "--input", required=True, help="the data to be validated")
    parser.add_argument("-c", "--config", required=True, help="the validation configuration")
    parser.add_argument("-b", "--bin", required=True, help="the validation executable")
    parser.add_argument("-o", "--output", required=True,
                        help="where the validated dataset is copied to")
    parser.add_argument("-r", "--report", required=True, help="the validation report")
    parser.add_argument("-t", "--types", required=True, help="the column type information")
    return parser.parse_args()


def main():
    sys.stdout.reconfigure(line_buffering=True)
    args = parse_args()
    write_driver_scripts()
    driver = ["bash", f"{TMP_DIR}/run.sh", args.bin, os.path.abspath(args.config),
              os.path.abspath(args.input), os.path.abspath(args.report),
              os.path.abspath(args.types), str(CHUNK_SIZE_BYTES), os.path.abspath(sys.argv[0])]
    if subprocess.run(driver).returncode != 0:
        sys.exit("Validation command error")

    with open(args.config) as config_file:
        config = json.load(config_file)["config"]
    unique_keys = ((config.get("table") or {}).get("uniqueness") or {}).get("uniqueKeys") or []
    if unique_keys and os.path.getsize(args.input) > 0:
        update_report(args.report, *find_duplicates(args.input, unique_keys))
    shutil.copyfile(args.input, args.output)


if __name__ == "__main__":
    main()
