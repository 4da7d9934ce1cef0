# Sourced by tools/test.sh and tools/demo.sh: configures build/ with what ships, built with GCC (the
# module for each Python, the interoperability tool and the benchmarks), in one configuration for
# both commands, so that the second one run reuses what the first one built. Line tables are debug
# information enough here and compile far faster than full debug information. The C++ tests are
# built and run once, in tools/test.sh's sanitizer build.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DZRC_WERROR=ON -DZRC_BENCH=ON -DZRC_CPP_TESTS=OFF >/dev/null

# The interpreter that the commands run the module under: CPython 3.10, or the system python3 on a
# machine without it. Its module is built into build/py$tag.
py="$(pyenv prefix 3.10.13 2>/dev/null || true)/bin/python3.10"
[ -x "$py" ] || py=/usr/bin/python3
tag=$("$py" -c 'import sys; print("%d%d" % sys.version_info[:2])')
