"""Builds the Python module with the project's own CMake: the engine
libraries and the module target only, no programs or tests, so the
sources the module needs are named in one place, src/."""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(ohmpair VERSION ([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    """The module is the package's __init__: one compiled module, the same
    one ctest imports from the build tree, and a folder beside it for the
    type stubs and py.typed."""

    def build_extension(self, ext):
        target = Path(self.get_ext_fullpath(ext.name)).resolve()
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DOHMPAIR_BUILD_TESTS=OFF", "-DOHMPAIR_BUILD_BENCH=OFF",
            "-DOHMPAIR_BUILD_PYTHON=ON", "-DOHMPAIR_SANITIZE=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        try:
            import pybind11
            configure.append(f"-Dpybind11_DIR={pybind11.get_cmake_dir()}")
        except ImportError:
            pass  # Debian's pybind11-dev is found by CMake itself
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 2))
        subprocess.run(["cmake", "--build", str(build), "--target", "ohmpair_python",
                        "-j", jobs], check=True)
        (built,) = (build / "src" / "python").glob("ohmpair*" + Path(target).suffix)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


# Not build/, where the CMake builds of the tree usually go.
BUILD_BASE = "build-python"
(ROOT / BUILD_BASE).mkdir(exist_ok=True)

setup(
    version=project_version(),
    packages=["ohmpair"],
    package_dir={"": "python"},
    package_data={"ohmpair": ["__init__.pyi", "py.typed"]},
    ext_modules=[CMakeExtension("ohmpair.__init__")],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
    options={"build": {"build_base": BUILD_BASE}, "egg_info": {"egg_base": BUILD_BASE}},
)
