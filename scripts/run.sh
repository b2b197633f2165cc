#!/usr/bin/env bash
# Sets everything up and runs Quillmere: the window when a display is present, otherwise
# a default headless run that writes log_property.txt and the four charts to charts/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/release/src/ui/quillmere ]; then
  exec build/release/src/ui/quillmere "$@"
fi
exec build/release/src/cli/quillmere-cli --competition 1 --charts charts "$@"
