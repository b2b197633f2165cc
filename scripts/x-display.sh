# Shared by the scripts that drive the desktop program: a virtual X display, an optional
# window manager, and the program started on it. Source it; it installs nothing.
#   start_x_display             starts Xvfb on the first free display from :97 on, sets DISPLAY
#   start_window_manager        starts openbox and waits until it manages windows
#   start_program DIR PROGRAM   starts PROGRAM in DIR (its log in DIR/program.log) and waits
#                               for the main window; sets program_pid
#   stop_program                Close pressed before, waits for the end, checks the status
#   stop_x_display              ends what was started here (called on exit)

xvfb_pid=""
wm_pid=""
program_pid=""
program_dir=""

stop_x_display() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  program_pid=""
  wm_pid=""
  xvfb_pid=""
}

start_x_display() {
  local display=97
  while :; do
    if [ ! -e "/tmp/.X${display}-lock" ] && [ ! -e "/tmp/.X11-unix/X${display}" ]; then
      # -noreset: the server does not reset when its last client (the probe below) leaves, so
      # that a program connecting just then never finds it resetting.
      Xvfb ":${display}" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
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
    [ "$display" -lt 120 ] || { echo "No X display could be started" >&2; return 1; }
  done
  export DISPLAY=":${display}"
}

# openbox announces itself on the root window once it manages windows.
start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "openbox did not start" >&2
  return 1
}

main_window_shown() { xdotool search --onlyvisible --name '^Quillmere$' >/dev/null 2>&1; }

start_program() {
  program_dir="$1"
  (cd "$program_dir" && QT_QPA_PLATFORM=xcb exec "$2") >"$program_dir/program.log" 2>&1 &
  program_pid=$!
  for _ in $(seq 100); do
    main_window_shown && return 0
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
  done
  echo "The main window did not appear:" >&2
  cat "$program_dir/program.log" >&2
  return 1
}

stop_program() {
  for _ in $(seq 50); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "The program did not end on Close" >&2
    return 1
  fi
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  if [ "$status" -ne 0 ]; then
    echo "The program ended with status $status:" >&2
    cat "$program_dir/program.log" >&2
    return 1
  fi
}
