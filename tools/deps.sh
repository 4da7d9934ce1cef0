# Sourced by the scripts in tools/: installs the Debian packages the build and tests need, when
# any is missing (as root; any other user is told which are missing and stopped, with nothing
# installed). With every package present it does nothing. `sudo bash tools/deps.sh` installs them
# alone. CPython 3.10 comes from pyenv on these machines; the system python3 is built for too.
# Every library that a placed script or a test imports comes from a package here, or is one that
# only the enclave has and the tests stand in for (tools/check_imports.py holds the mapping and
# fails the test run on an import that nothing provides).
packages=(cmake g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
          python3-dev python3-pytest python3-exceptiongroup python3-tomli python3-protobuf
          python3-numpy python3-pandas python3-sklearn python3-xgboost python3-psutil python3-pydantic
          protobuf-compiler unicode-data zstd ccache lld)
# The package's checks: virtual environments of the system's python3 to install it into, mypy for its stubs.
packages+=(python3-venv mypy)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" -ne 0 ]; then
  echo "missing Debian packages: ${missing[*]}" >&2
  echo "install them as root (sudo apt-get install ${missing[*]}, or sudo bash tools/deps.sh), then run this again" >&2
  return 1 2>/dev/null || exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt-get update -qq -o DPkg::Lock::Timeout=600
  # Another install on the machine holds the lock for a while: wait for it rather than fail.
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
fi
