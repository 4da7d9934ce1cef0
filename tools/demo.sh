#!/usr/bin/env bash
# Runs the module on an example: installs what is missing, builds the module for CPython 3.10 into
# build/ (the system python3 where 3.10 is not installed) and calls it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh

py="$(pyenv prefix 3.10.13 2>/dev/null || true)/bin/python3.10"
[ -x "$py" ] || py=/usr/bin/python3
tag=$("$py" -c 'import sys; print("%d%d" % sys.version_info[:2])')

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRC_WERROR=ON -DZRC_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)" --target "_zrc_py_$tag"

PYTHONPATH="build/py$tag" "$py" - <<'PY'
import zantrel_dav_compiler._zrc_py as zrc

print("Dataset nodes of a data lab (legacy names | with feature MDCR_DATA_NODE_NAMES):")
for name in ("Users", "Segments", "Demographics", "Embeddings", "Statistics"):
    node = getattr(zrc.DataLabNode, name)
    legacy = zrc.get_data_lab_node_id(node, [])
    named = zrc.get_data_lab_node_id(node, ["MDCR_DATA_NODE_NAMES"])
    print(f"  {node!r:26} {legacy:26} | {named}")

print("Lookalike media node holding each data set of a data lab:")
for data_type in ("MATCHING_DATA", "SEGMENTS_DATA", "DEMOGRAPHICS_DATA", "EMBEDDINGS_DATA", "OTHER_DATA"):
    print(f"  {data_type:18} -> {zrc.get_lookalike_media_node_names_from_data_lab_data_type(data_type)}")
PY
