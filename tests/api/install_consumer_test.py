#!/usr/bin/env python3
"""Installs the build into a fresh prefix, builds the consumer program
against it twice, with CMake's find_package and with pkg-config, and checks
both print exactly ohmpair-list's CSV rows and its error messages; and,
when the build has the Python module, imports the installed one with the
interpreter running this script.

usage: install_consumer_test.py BUILD_DIR OHMPAIR_LIST CXX GENERATOR [CXXFLAG]...
"""
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
BUILD, OHMPAIR_LIST, CXX, GENERATOR = sys.argv[1:5]
EXTRA_FLAGS = sys.argv[5:]

# Target, series, parallel: every series and both modes between them.
CASES = [
    ("4k7", "E12", False),
    ("1234.5", "E96", True),
    ("1M8", "E192", False),
    ("99", "E24", True),
    ("100k", "E48", False),
]


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, check=False, **kwargs)


def checked(args, **kwargs):
    done = run(args, **kwargs)
    if done.returncode != 0:
        raise AssertionError(f"{args} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done


def list_rows(target, series, parallel):
    args = [OHMPAIR_LIST, "--format", "csv", "--series", series, target]
    if parallel:
        args.insert(1, "--parallel")
    lines = checked(args).stdout.splitlines()[1:]
    return [line.split(",", 1)[1] for line in lines]


class InstalledLibrary(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="ohmpair-install-")
        root = Path(cls.scratch.name)
        cls.prefix = root / "prefix"
        checked(["cmake", "--install", BUILD, "--prefix", str(cls.prefix)])
        flags = " ".join(EXTRA_FLAGS)

        checked(["cmake", "-S", str(HERE / "consumer"), "-B", str(root / "cmake"), "-G", GENERATOR,
                 f"-DCMAKE_CXX_COMPILER={CXX}", f"-DCMAKE_PREFIX_PATH={cls.prefix}",
                 f"-DCMAKE_CXX_FLAGS={flags}"])
        checked(["cmake", "--build", str(root / "cmake")])
        cls.cmake_consumer = root / "cmake" / "consumer"

        # The command a user types, C++17 to hold the headers to what they
        # promise; the prefix's include directory holds only the public ones.
        pc_dirs = sorted({str(p.parent) for p in cls.prefix.rglob("ohmpair.pc")})
        env = dict(os.environ, PKG_CONFIG_PATH=os.pathsep.join(pc_dirs))
        cls.pc_consumer = root / "pc-consumer"
        checked(["sh", "-c", f'{CXX} -std=c++17 {flags} "$0" $(pkg-config --cflags --libs ohmpair)'
                 f' -o "$1"', str(HERE / "consumer" / "consumer.cpp"), str(cls.pc_consumer)],
                env=env)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def consumers(self):
        return {"find_package": self.cmake_consumer, "pkg-config": self.pc_consumer}

    def test_rows_are_ohmpair_lists(self):
        for how, consumer in self.consumers().items():
            for target, series, parallel in CASES:
                with self.subTest(how=how, target=target, series=series, parallel=parallel):
                    args = [str(consumer), target, series] + (["parallel"] if parallel else [])
                    rows = checked(args).stdout.splitlines()
                    self.assertTrue(rows)
                    self.assertEqual(rows, list_rows(target, series, parallel))

    def test_errors_are_ohmpair_lists(self):
        for how, consumer in self.consumers().items():
            for target, series in [("4m7", "E48"), ("50", "E12"), ("4k7", "E7"), ("4x7", "E12")]:
                with self.subTest(how=how, target=target, series=series):
                    done = run([str(consumer), target, series])
                    self.assertEqual(done.returncode, 2)
                    listed = run([OHMPAIR_LIST, "--series", series, target])
                    self.assertEqual(listed.returncode, 2)
                    expected = listed.stderr.removeprefix("ohmpair-list: ")
                    self.assertEqual(done.stderr, expected.replace("--series", "series", 1))

    def test_installed_files(self):
        headers = sorted(p.name for p in (self.prefix / "include" / "ohmpair").iterdir())
        self.assertEqual(headers, ["ohmpair.h", "pairs.h", "series.h"])
        self.assertEqual(sorted(p.name for p in (self.prefix / "include").iterdir()), ["ohmpair"])
        self.assertTrue(list(self.prefix.rglob("libohmpair.a")))
        self.assertTrue(list(self.prefix.rglob("ohmpairConfigVersion.cmake")))

    def test_python_module_installed(self):
        modules = list(self.prefix.glob("lib/python*/site-packages/ohmpair*.so"))
        if not modules:
            self.skipTest("the build has no Python module")
        (module,) = modules
        env = dict(os.environ, PYTHONPATH=str(module.parent), PYTHONDONTWRITEBYTECODE="1")
        for target, series, parallel in CASES:
            with self.subTest(target=target, series=series, parallel=parallel):
                script = ("import ohmpair, sys; print(ohmpair.__file__)\n"
                          "for p in ohmpair.pairs(sys.argv[1], sys.argv[2], sys.argv[3] == '1'):\n"
                          "    print(','.join(repr(v) for v in p.astuple()))")
                out = checked([sys.executable, "-c", script, target, series, str(int(parallel))],
                              env=env).stdout.splitlines()
                self.assertEqual(out[0], str(module))
                expected = [",".join(repr(float(v)) for v in row.split(","))
                            for row in list_rows(target, series, parallel)]
                self.assertEqual(out[1:], expected)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
