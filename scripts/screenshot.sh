#!/usr/bin/env bash
# Takes docs/screenshot.png: the main window and its three charts during a run, on a
# virtual X display, driven by simulated clicks and keys.
# Usage: scripts/screenshot.sh [--openbox] [--output FILE] [program]
#   --openbox      under the openbox window manager (frames and title bars) instead of none
#   --output FILE  where the picture goes (default: docs/screenshot.png)
#   program        default: build/release/src/ui/quillmere
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

window_manager=""
output="$root/docs/screenshot.png"
while [ $# -gt 0 ]; do
  case "$1" in
    --openbox) window_manager=openbox; shift ;;
    --output) output="$(realpath -m "$2")"; shift 2 ;;
    *) break ;;
  esac
done

scripts/install-packages.sh xvfb xauth xdotool imagemagick x11-utils openbox

program="$(realpath -m "${1:-build/release/src/ui/quillmere}")"
[ -x "$program" ] || scripts/setup.sh release
mkdir -p "$(dirname "$output")"

# The run log goes to a scratch folder, not into the working tree.
source scripts/x-display.sh
workdir="$(mktemp -d)"
trap 'stop_x_display; rm -rf "$workdir"' EXIT
start_x_display
[ -z "$window_manager" ] || start_window_manager
start_program "$workdir" "$program"
sleep 1

# In the main window's own coordinates: the controls' design positions.
main="$(xdotool search --onlyvisible --name '^Quillmere$')"
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; sleep 0.3; }

click 150 362                       # the group-competition box's text
xdotool key ctrl+a
xdotool type --delay 20 "Every One Generation"
click 36 484                        # Setup
sleep 1
click 108 484                       # Run
sleep 0.8                           # about halfway through the 10000 generations

# The main window (227 x 603 outer, at the top left) and the charts beside it, 681 wide.
import -window root -crop 908x603+0+0 +repage "$output"

click 180 484                       # Stop
click 180 524                       # Close
stop_program
echo "Wrote $output"
