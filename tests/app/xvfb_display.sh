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
  # Tests running side by side may pick the same free number: a display whose server does
  # not come up is passed over for the next one.
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1080x1920x24 -nolisten tcp >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      xvfb_pids+=("$pid")
      # shellcheck disable=SC2034  # read by the caller
      xvfb_display=":$n"
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "skipped: Xvfb could not start"
  cat "$log"
  exit 77
}
