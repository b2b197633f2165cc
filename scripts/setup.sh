#!/usr/bin/env bash
# Installs the Debian packages Quillmere needs (only those missing) and builds it.
# Usage: scripts/setup.sh [preset]   (default preset: release)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  qt6-base-dev libcli11-dev libgl-dev xvfb xauth

preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
