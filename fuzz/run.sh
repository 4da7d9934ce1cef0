#!/usr/bin/env bash
# Runs one fuzz target (build-san/fuzz_<name>) for SECONDS from a copy of fuzz/seeds/<name>/; on a
# finding prints the run's log and leaves the input in build-san/. Called by tools/test.sh from the root of the repository.
set -euo pipefail
seconds=$1
bin=$2
name=$(basename "$bin")
name=${name#fuzz_}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
[ -d "fuzz/seeds/$name" ] && cp -r "fuzz/seeds/$name/." "$work/corpus/"
if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
     -artifact_prefix="$PWD/build-san/${name}-" "$work/corpus" >"$work/log" 2>&1; then
  cat "$work/log"
  echo "fuzz target $name failed; its input is in build-san/${name}-*"
  exit 255  # stops xargs
fi
echo "$name: $(tail -n 1 "$work/log")"
