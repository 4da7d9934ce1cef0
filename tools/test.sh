#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings as errors) and runs every test: the C++
# tests, the module's tests under each Python built for, the sanitizer build of the C++ tests and
# short bounded fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRC_WERROR=ON -DZRC_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure

# The benchmarks, briefly, so that they keep running (their numbers are read by hand).
for bin in build/bench_*; do "$bin" --benchmark_min_time=0.01 >/dev/null; done
py310="$(pyenv prefix 3.10.13 2>/dev/null || true)/bin/python3.10"
if [ -x "$py310" ]; then
  PYTHONPATH=build/py310 "$py310" bench/ds_compile.py --sizes 10,100 --seconds 0.05 >/dev/null
  PYTHONPATH=build/py310 "$py310" bench/ab_audiences.py --sizes 10,100 --seconds 0.05 >/dev/null
fi

# Address and undefined-behaviour sanitizers over the C++ tests.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZRC_WERROR=ON -DZRC_SANITIZE=ON -DZRC_PYTHON=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan -j"$jobs" --output-on-failure

# Fuzz targets, a bounded time each, starting from their committed seeds.
if ls fuzz/*.cpp >/dev/null 2>&1; then
  CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRC_FUZZ=ON -DZRC_TESTS=OFF \
    -DZRC_PYTHON=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs"
  for bin in build-fuzz/fuzz_*; do
    name=$(basename "$bin"); name=${name#fuzz_}
    corpus=$(mktemp -d)
    [ -d "fuzz/seeds/$name" ] && cp -r "fuzz/seeds/$name/." "$corpus/"
    "$bin" -max_total_time="${ZRC_FUZZ_SECONDS:-30}" -rss_limit_mb=2048 -timeout=10 "$corpus" 2>&1 | tail -n 2
    rm -rf "$corpus"
  done
fi
echo "all tests passed"
