#!/usr/bin/env bash
# Unpacks the room's Python environment (mounted at /input/custom_environment), activates it and
# runs in it the Python script named by the first argument; its exit status is the exit status
# of the container that runs it.
set -euo pipefail

time_execution() {
    local label="$1"
    local command="$2"
    echo "Starting '${label}'"
    echo "Running ${command}"
    local start=${SECONDS}
    eval "${command}"
    echo "Completed in $((SECONDS - start)) seconds"
}

# The sorted, distinct directories of the files matching a pattern, joined with ':'.
directories_of() {
    dirname $1 | sort -u | paste -sd: -
}

export PATH="$(directories_of '/nix/store/*git*/bin/*'):$(directories_of '/nix/store/*zstd*/bin/*'):${PATH}"
export LD_LIBRARY_PATH="$(directories_of '/nix/store/*zlib*/lib/libz.so'):$(directories_of '/nix/store/*gcc*/lib/libstdc++.so')${LD_LIBRARY_PATH:+:${LD_LIBRARY_PATH}}"
export PYTHONPATH="$(python -c 'import sys; print(sys.path[-1])')"

time_execution "copy environment to scratch" "cp /input/custom_environment/custom_environment.tar.zst /scratch"
time_execution "decompress environment" "zstd -dc /scratch/custom_environment.tar.zst | tar -xf - -C /scratch"
time_execution "remove compressed environment" "rm /scratch/custom_environment.tar.zst"
source /scratch/custom_environment/bin/activate

exec python "$1"
