#!/usr/bin/env bash
# Takes docs/screenshot.png: the main window and its three charts during a run, on a
# virtual X display with no window manager, driven by simulated clicks and keys.
# Usage: scripts/screenshot.sh [program]   (default: build/release/src/ui/quillmere)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

scripts/install-packages.sh xvfb xauth xdotool imagemagick

program="$(realpath -m "${1:-build/release/src/ui/quillmere}")"
[ -x "$program" ] || scripts/setup.sh release
output="$root/docs/screenshot.png"
mkdir -p "$(dirname "$output")"

# The run log goes to a scratch folder, not into the working tree.
workdir="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$workdir"
}
trap cleanup EXIT

# The first display from :97 on that is free and that our own server answers on.
display=97
while :; do
  if [ ! -e "/tmp/.X${display}-lock" ] && [ ! -e "/tmp/.X11-unix/X${display}" ]; then
    Xvfb ":${display}" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      DISPLAY=":${display}" xdotool getdisplaygeometry >/dev/null 2>&1 && break 2
      sleep 0.2
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
  display=$((display + 1))
  [ "$display" -lt 120 ] || { echo "No X display could be started" >&2; exit 1; }
done
export DISPLAY=":${display}"

(cd "$workdir" && QT_QPA_PLATFORM=xcb exec "$program") >"$workdir/program.log" 2>&1 &
program_pid=$!
main_window_shown() { xdotool search --name '^Quillmere$' >/dev/null 2>&1; }
for _ in $(seq 100); do
  main_window_shown && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.2
done
if ! main_window_shown; then
  echo "The main window did not appear:" >&2
  cat "$workdir/program.log" >&2
  exit 1
fi
sleep 1

# Without a window manager the main window stands at (0, 0): the controls are at their
# design positions on the screen.
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }

click 150 362                       # the group-competition box's text
xdotool key ctrl+a
xdotool type --delay 20 "Every One Generation"
click 36 484                        # Setup
sleep 1
click 108 484                       # Run
sleep 0.8                           # about halfway through the 10000 generations

# The main window (227 x 603) and the charts beside it, 681 wide.
import -window root -crop 908x603+0+0 +repage "$output"

click 180 484                       # Stop
click 180 524                       # Close
for _ in $(seq 50); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
  echo "The program did not end on Close" >&2
  exit 1
fi
status=0
wait "$program_pid" || status=$?
program_pid=""
if [ "$status" -ne 0 ]; then
  echo "The program ended with status $status:" >&2
  cat "$workdir/program.log" >&2
  exit 1
fi
echo "Wrote $output"
