# shellcheck shell=bash
# Sourced by the window tests. start_xvfb LOG starts a virtual X display on a free display
# number, logging to LOG, and sets xvfb_display to it; every display started is stopped
# when the calling script exits. Exits the caller with 77 (skipped) when Xvfb cannot start.
xvfb_pids=()
stop_xvfb() {
  for pid in "${xvfb_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_xvfb EXIT

start_xvfb() {
  local log=$1 n pid
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "skipped: Xvfb is not installed (scripts/setup installs it)"
    exit 77
  fi
  xvfb_display=""
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      xvfb_display=":$n"
      break
    fi
  done
  if [ -z "$xvfb_display" ]; then
    echo "skipped: no free X display number"
    exit 77
  fi
  Xvfb "$xvfb_display" -screen 0 1080x1920x24 -nolisten tcp >"$log" 2>&1 &
  pid=$!
  xvfb_pids+=("$pid")
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${xvfb_display#:}" ] && break
    sleep 0.1
  done
  if ! kill -0 "$pid" 2>/dev/null || [ ! -e "/tmp/.X11-unix/X${xvfb_display#:}" ]; then
    echo "skipped: Xvfb could not start"
    cat "$log"
    exit 77
  fi
}
