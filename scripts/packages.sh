# The Debian packages ohmpair needs, in one place for scripts/run and
# scripts/test, and the step that installs those missing. Sourced, not run.

# The two programs: the calculator needs the first four, ohmpair-list {fmt}.
ohmpair_program_packages=(cmake ninja-build g++ libncurses-dev libfmt-dev)

# Everything scripts/test builds and runs, the programs' own packages with
# them: the unit tests, benchmarks, Python module and its tests, tmux for
# the end-to-end runs, pkg-config for the install test, valgrind, the
# format and lint tools, what the Python packaging and stubs use, and the
# web build (emscripten) with the browser its page is tested in, and clang
# with its runtime (libFuzzer, the sanitizers) for the fuzz targets.
ohmpair_test_packages=("${ohmpair_program_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev tmux python3 python3-dev pybind11-dev
  python3-pybind11 python3-pytest pkg-config valgrind clang-format clang-tidy
  python3-venv python3-pip python3-setuptools python3-wheel mypy
  emscripten chromium clang libclang-rt-dev)

# ohmpair_install_packages PACKAGE...: installs those not installed yet,
# when root; otherwise prints the one command that would and exits 1, since
# the build would only fail further on.
ohmpair_install_packages() {
  if ! command -v dpkg-query >/dev/null; then
    echo "not a Debian system: make sure these (or your system's) are installed: $*" >&2
    return 0
  fi
  local missing=() p
  for p in "$@"; do
    [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == "install ok installed" ]] || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  if ((EUID != 0)); then
    echo "ohmpair needs packages that are not installed; run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
}
