#!/usr/bin/env bash
# Checks the outer geometry (frame and title bar included) of the main window at start and
# of the chart windows after the first press of Setup (and a second), on a virtual X display
# without a window manager and under openbox. Fails on any difference.
# Usage: scripts/window-geometry.sh [program]   (default: build/release/src/ui/quillmere)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh xvfb xauth xdotool x11-utils openbox

program="$(realpath -m "${1:-build/release/src/ui/quillmere}")"
[ -x "$program" ] || scripts/setup.sh release

source scripts/x-display.sh
workdir="$(mktemp -d)"
trap 'stop_x_display; rm -rf "$workdir"' EXIT

# "WIDTHxHEIGHT+LEFT+TOP" of the window's outer rectangle.
outer_geometry() {
  local info extents left top width height
  info="$(xwininfo -id "$1")"
  left="$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")"
  top="$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")"
  width="$(sed -n 's/^ *Width: *\([0-9]*\).*/\1/p' <<<"$info")"
  height="$(sed -n 's/^ *Height: *\([0-9]*\).*/\1/p' <<<"$info")"
  # left, right, top, bottom; none without a window manager
  extents="$(xwininfo -wm -id "$1" | sed -n 's/.*Frame extents: *//p' | tr -d ' ')"
  local l r t b
  IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
  echo "$((width + l + r))x$((height + t + b))+$((left - l))+$((top - t))"
}

failures=0
expect() {  # name title geometry
  local id actual
  id="$(xdotool search --onlyvisible --name "$2" | head -n1)"
  if [ -z "$id" ]; then
    echo "FAIL $mode: $1 is not shown"
    failures=$((failures + 1))
    return
  fi
  actual="$(outer_geometry "$id")"
  if [ "$actual" = "$3" ]; then
    echo "ok   $mode: $1 $actual"
  else
    echo "FAIL $mode: $1 is $actual, expected $3"
    failures=$((failures + 1))
  fi
}
expect_hidden() {  # name title
  if xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; then
    echo "FAIL $mode: $1 is shown"
    failures=$((failures + 1))
  else
    echo "ok   $mode: $1 hidden"
  fi
}

for mode in none openbox; do
  start_x_display
  [ "$mode" = none ] || start_window_manager
  start_program "$workdir" "$program"
  sleep 1
  main="$(xdotool search --onlyvisible --name '^Quillmere$')"
  expect "main window" '^Quillmere$' 227x603+0+0

  # The first Setup must already give the arrangement; a second one keeps it.
  for press in first second; do
    xdotool mousemove --window "$main" 36 484 click 1   # Setup
    sleep 1
    expect "Form2 ($press Setup)" '^Dynamics on Simplex$' 227x227+227+0
    expect "Form5 ($press Setup)" '^Strategy Frequencies in Each Group$' 227x227+454+0
    expect "Form4 ($press Setup)" '^Dynamics on the Evolution of Strategies' 681x217+227+227
    expect_hidden Form3 '^Group Dynamics$'
    expect_hidden Form6 '^Average Payoffs$'
  done

  xdotool mousemove --window "$main" 180 524 click 1  # Close
  stop_program
  stop_x_display
done

if [ "$failures" -ne 0 ]; then
  echo "$failures window geometries differ" >&2
  exit 1
fi
echo "All window geometries as arranged"
