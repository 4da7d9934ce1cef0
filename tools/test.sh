#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings as errors) and runs every test once: the
# module's tests under each Python built for, the frozen scripts' tests, the benchmarks briefly,
# then, from one clang build with the address and undefined-behaviour sanitizers, the C++ tests and
# short fuzz runs. ZRC_JOBS sets the parallel jobs (default: the cores), ZRC_FUZZ_SECONDS the time
# of each fuzz run (default 5: in CI a fuzz run only shows that the target still works).
set -euo pipefail
cd "$(dirname "$0")/.."
phase_start=$SECONDS
phase() {
  echo "-- $1: $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}
. tools/deps.sh
phase "dependencies"

jobs=${ZRC_JOBS:-$(nproc)}

# Every library that a script or test imports must come from somewhere: a package of deps.sh, the
# enclave's stand-ins or the project itself.
/usr/bin/python3 tools/check_imports.py
phase "import check"

. tools/configure.sh
cmake --build build -j"$jobs"
phase "build"
ctest --test-dir build -j"$jobs" --output-on-failure
phase "Python tests"

# The benchmarks, briefly, so that they keep running (their numbers are read by hand).
for bin in build/bench_*; do "$bin" --benchmark_min_time=0.01 >/dev/null; done
PYTHONPATH=build/py$tag "$py" bench/ds_compile.py --sizes 10,100 --seconds 0.05 >/dev/null
PYTHONPATH=build/py$tag "$py" bench/ab_audiences.py --sizes 10,100 --seconds 0.05 >/dev/null
PYTHONPATH=build/py$tag "$py" bench/media_insights_compile.py --participants 1 --seconds 0.05 >/dev/null
PYTHONPATH=build/py$tag "$py" bench/media_compile.py --participants 1 --seconds 0.05 >/dev/null
phase "benchmarks"

# The package installed as its users install it: pip builds it offline (for release, in build-wheel/)
# and installs it into a fresh virtual environment of each Python built for. Its compile flags are
# build/'s (tools/configure.sh), so that ccache hands it build/'s objects rather than compiling the
# core a second time; the counts below show what it still compiled.
# A build-wheel/ left by a run with other flags or without ccache keeps them: it starts afresh.
for setting in "CMAKE_CXX_FLAGS:STRING=$zrc_cxx_flags" CMAKE_CXX_COMPILER_LAUNCHER:STRING=ccache; do
  grep -qxF "$setting" build-wheel/CMakeCache.txt 2>/dev/null || rm -rf build-wheel
done
ccache --zero-stats >/dev/null
CXXFLAGS="$zrc_cxx_flags" CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_BUILD_PARALLEL_LEVEL="$jobs" \
  /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/python/install_check.py
ccache --print-stats | grep -E '^(direct_cache_hit|preprocessed_cache_hit|cache_miss)\s'
phase "install check"

# The C++ tests and the fuzz targets in one clang build with the sanitizers. Unoptimised code
# compiles fastest under the sanitizers, and the tests take seconds either way. Each executable
# links the whole instrumented core: LLVM's linker takes a fifth of the default one's time.
CXX=clang++ cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DCMAKE_EXE_LINKER_FLAGS="$zrc_fast_link" -DZRC_WERROR=ON -DZRC_SANITIZE=ON -DZRC_FUZZ=ON -DZRC_PYTHON=OFF >/dev/null
cmake --build build-san -j"$jobs"
phase "sanitizer build"
ctest --test-dir build-san -j"$jobs" --output-on-failure
phase "C++ tests"

# Each fuzz target for a bounded time, starting from its committed seeds, the targets side by
# side (fuzz/run.sh runs one and prints its log on a finding).
find build-san -maxdepth 1 -name 'fuzz_*' -type f -executable | sort |
  xargs -P "$jobs" -n 1 fuzz/run.sh "${ZRC_FUZZ_SECONDS:-5}"
phase "fuzz runs"
echo "all tests passed in $SECONDS s"
