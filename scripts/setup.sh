#!/usr/bin/env bash
# Installs the Debian packages Quillmere needs (only those missing) and builds it.
# Usage: scripts/setup.sh [preset]   (default preset: release)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh g++ cmake make ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  qt6-base-dev qt6-svg-dev libpng-dev libcli11-dev libgl-dev libtomlplusplus-dev libsqlite3-dev sqlite3 \
  libopenmpi-dev openmpi-bin fonts-urw-base35 libfreetype-dev xvfb xauth xdotool x11-utils openbox \
  python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pandas python3-matplotlib \
  python3-pytest python3-setuptools python3-venv python3-pip jupyter-nbconvert python3-ipykernel

preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
