#!/usr/bin/env bash
# Takes docs/replay.png: run 7 of examples/tiny-sweep.toml replayed in the window, under the
# openbox window manager, once the run is under way.
# Usage: scripts/replay-screenshot.sh [--output FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
output="$root/docs/replay.png"
[ "${1:-}" != "--output" ] || output="$(realpath -m "$2")"

scripts/install-packages.sh xvfb xauth xdotool imagemagick x11-utils openbox
[ -x build/release/src/ui/quillmere ] || scripts/setup.sh release

source scripts/x-display.sh
workdir="$(mktemp -d)"
trap 'stop_x_display; rm -rf "$workdir"' EXIT
build/release/src/sweep/quillmere-sweep run examples/tiny-sweep.toml --db "$workdir/small.sqlite" \
  --quiet 2>/dev/null
start_x_display
start_window_manager
(cd "$workdir" && QT_QPA_PLATFORM=xcb exec "$root/build/release/src/ui/quillmere" \
  --replay small.sqlite 7 --run) >"$workdir/program.log" 2>&1 &
program_pid=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^run 7 of small.sqlite$' >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 1.5  # the 300 generations drawn
import -window root -crop 908x603+0+0 +repage "$output"
echo "Wrote $output"
