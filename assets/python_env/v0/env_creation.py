"""Builds the room's Python environment from /input/requirements.txt, then packs it into /output,
with a report of the run (its logs and a pip list) beside it.
"""
import json
import subprocess

CREATE_ENV_SCRIPT_PATH = "/tmp/create_env.sh"
PIP_LIST_PATH = "/tmp/pip_list.json"
REPORT_PATH = "/output/report.json"

CREATE_ENV_SCRIPT = r"""set -euo pipefail

time_execution() {
    local label="$1"
    local command="$2"
    echo "Starting '${label}'"
    echo "Running ${command}"
    local start=${SECONDS}
    eval "${command}"
    echo "Completed in $((SECONDS - start)) seconds"
}

# Sorted, distinct directories of the files matching a pattern.
directories_of() {
    dirname $1 | sort -u | paste -sd: -
}

export PATH="$(directories_of '/nix/store/*git*/bin/*'):$(directories_of '/nix/store/*zstd*/bin/*'):${PATH}"
export LD_LIBRARY_PATH="$(directories_of '/nix/store/*zlib*/lib/libz.so'):$(directories_of '/nix/store/*gcc*/lib/libstdc++.so')${LD_LIBRARY_PATH:+:${LD_LIBRARY_PATH}}"
export PYTHONPATH="$(python -c 'import sys; print(sys.path[-1])')"

python -m venv --system-site-packages /scratch/custom_environment
source /scratch/custom_environment/bin/activate

time_execution "pip install requirements" "pip install -r /input/requirements.txt"
pip list --format=json > /tmp/pip_list.json
time_execution "compress virtual environment" "tar -cf - -C /scratch custom_environment | zstd -19 -T0 -o /scratch/custom_environment.tar.zst"
time_execution "move environment to output" "mv /scratch/custom_environment.tar.zst /output"
"""


def main():
    with open(CREATE_ENV_SCRIPT_PATH, "w") as script:
        script.write(CREATE_ENV_SCRIPT)
    result = subprocess.run(["bash", CREATE_ENV_SCRIPT_PATH], capture_output=True, text=True)
    create_env_stdout_log = result.stdout
    create_env_stderr_log = result.stderr
    if result.returncode != 0:
        raise Exception(f"Environment creation failed, out={create_env_stdout_log} err={create_env_stderr_log}")
    with open(PIP_LIST_PATH) as pip_list_file:
        pip_list = json.load(pip_list_file)
    report = {
        "create_env_stdout_log": create_env_stdout_log,
        "create_env_stderr_log": create_env_stderr_log,
        "pip_list": pip_list,
    }
    with open(REPORT_PATH, "w") as report_file:
        json.dump(report, report_file)


if __name__ == "__main__":
    main()
