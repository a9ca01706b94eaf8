#!/usr/bin/env python3
"""The Python package as a user gets it: pip installs the source tree into
a fresh virtual environment (offline, so without build isolation, over
Debian's pip, setuptools, wheel and pybind11), and this folder's tests run
against the installed package, type stubs included.

Usage: run_installed.py OHMPAIR_LIST [PYTHON]
PYTHON makes the environment (default /usr/bin/python3, Debian's, which
has those packages; a venv of it sees them with --system-site-packages)."""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]


def main():
    ohmpair_list = Path(sys.argv[1]).resolve()
    python = sys.argv[2] if len(sys.argv) > 2 else "/usr/bin/python3"
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "PYTHONHOME")}
    with tempfile.TemporaryDirectory(prefix="ohmpair-venv-") as tmp:
        venv = Path(tmp) / "venv"
        subprocess.run([python, "-m", "venv", "--system-site-packages", str(venv)], check=True)
        bin_python = str(venv / "bin" / "python")
        subprocess.run([bin_python, "-m", "pip", "install", "--no-build-isolation",
                        "--no-index", "--quiet", str(ROOT)], check=True, env=env, cwd=tmp)
        where = subprocess.run([bin_python, "-c", "import ohmpair; print(ohmpair.__file__)"],
                               check=True, env=env, cwd=tmp, capture_output=True,
                               text=True).stdout.strip()
        if not where.startswith(str(venv)):
            sys.exit(f"imported {where}, not the installed package")
        env.update(OHMPAIR_LIST=str(ohmpair_list), PYTHONDONTWRITEBYTECODE="1")
        done = subprocess.run([bin_python, "-m", "pytest", "-q", "-p", "no:cacheprovider",
                               str(HERE)], env=env, cwd=tmp)
        sys.exit(done.returncode)


if __name__ == "__main__":
    main()
