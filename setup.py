"""Builds the extension of the package quillmere with the project's CMake build, for the
interpreter that runs pip; the package's Python files come from python/quillmere.

Set CMAKE_ARGS to pass more options to CMake (e.g. -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) and
CMAKE_BUILD_PARALLEL_LEVEL to limit the compile jobs (default: one per processor).
"""

import os
import pathlib
import shlex
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    """Configures the project without the window, tests and benchmarks, builds the target
    quillmere_python, and takes its extension and generated stub into the package."""

    def build_extension(self, extension):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run(
            [
                "cmake", "-S", str(ROOT), "-B", str(build),
                "-DCMAKE_BUILD_TYPE=Release",
                "-DQUILLMERE_BUILD_UI=OFF",
                "-DQUILLMERE_BUILD_TESTS=OFF",
                "-DQUILLMERE_BUILD_BENCH=OFF",
                f"-DPython3_EXECUTABLE={sys.executable}",
                *shlex.split(os.environ.get("CMAKE_ARGS", "")),
            ],
            check=True,
        )
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(
            ["cmake", "--build", str(build), "--target", "quillmere_python", "--parallel", jobs],
            check=True,
        )
        built = build / "python" / "quillmere"
        destination = pathlib.Path(self.get_ext_fullpath(extension.name))
        destination.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(next(built.glob("_quillmere.*.so")), destination)
        shutil.copy2(built / "__init__.pyi", destination.parent / "__init__.pyi")


setup(
    ext_modules=[Extension("quillmere._quillmere", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
