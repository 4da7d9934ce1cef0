# Sourced by tools/test.sh and tools/demo.sh: configures build/ with what ships, built with GCC (the
# module for each Python, the interoperability tool and the benchmarks), in one configuration for
# both commands, so that the second one run reuses what the first one built. The C++ tests are
# built and run once, in tools/test.sh's sanitizer build.
#
# The compile flags are those of the package's wheel (tools/packaging/zrc_build.py: Release,
# "-O2 -DNDEBUG") after the flags in CXXFLAGS, here line tables (debug information enough, and far
# faster to compile than full debug information) and warnings as errors. Compiled through ccache
# with its cache in build/ccache, the wheel that tools/test.sh builds with the same CXXFLAGS then
# finds every object of the core already compiled: its command lines are these, the build folder
# aside (paths are taken relative to the checkout, and the folder is left out of the hash; the
# line tables of an object name the folder that compiled it first, build/).
#
# LLVM's linker links the module and the benchmarks several times faster than the default one.
zrc_cxx_flags="-g1 -Werror"
zrc_fast_link=-fuse-ld=lld
export CCACHE_DIR="$PWD/build/ccache" CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="$zrc_cxx_flags" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DZRC_WERROR=OFF \
  -DCMAKE_EXE_LINKER_FLAGS="$zrc_fast_link" -DCMAKE_MODULE_LINKER_FLAGS="$zrc_fast_link" \
  -DZRC_BENCH=ON -DZRC_CPP_TESTS=OFF >/dev/null

# The interpreter that the commands run the module under: CPython 3.10, or the system python3 on a
# machine without it. Its module is built into build/py$tag.
py="$(pyenv prefix 3.10.13 2>/dev/null || true)/bin/python3.10"
[ -x "$py" ] || py=/usr/bin/python3
tag=$("$py" -c 'import sys; print("%d%d" % sys.version_info[:2])')
