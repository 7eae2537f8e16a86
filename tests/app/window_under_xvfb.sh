#!/usr/bin/env bash
# window_under_xvfb.sh LUDO RUN_DIR SCRIPT_DIR [SERVER]: opens the real window on a virtual
# X display, plays the scripts of SCRIPT_DIR through SDL's event queue (real mouse and key
# events), and keeps the screenshots in RUN_DIR. With SERVER (a ludo-server) the games
# play against a fresh one of their own; without, they keep their profiles to themselves
# (no cloud account). Exits 77 (skipped) only when Xvfb cannot start.
set -euo pipefail
export LUDO_BACKEND=off
ludo=$1 dir=$2 scripts=$3 server=${4:-}
rm -rf "$dir"
mkdir -p "$dir"
# shellcheck source=tests/app/xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
start_xvfb "$dir/xvfb.log"
export DISPLAY=$xvfb_display SDL_AUDIODRIVER=dummy
backend=""
# A bare `wait` would wait for the display too: only a started backend is waited for.
stop_backend() {
  if [ -n "$backend" ]; then
    kill "$backend" 2>/dev/null || true
    wait "$backend" 2>/dev/null || true
  fi
}
trap 'stop_backend; stop_xvfb' EXIT
if [ -n "$server" ]; then
  mkdir -p "$dir/server"
  "$server" --port 0 --backend-port 0 --data-dir "$dir/server" >"$dir/server.log" 2>&1 &
  backend=$!
  for _ in $(seq 100); do
    grep -q '"service":"backend"' "$dir/server.log" && break
    sleep 0.1
  done
  port=$(sed -n 's/.*"service":"backend".*"port":\([0-9]*\).*/\1/p' "$dir/server.log")
  if [ -z "$port" ]; then
    echo "ludo-server did not start"; cat "$dir/server.log"
    exit 1
  fi
  export LUDO_BACKEND=127.0.0.1:$port
fi
# Under the sanitizers, the X client libraries, D-Bus and the GL driver keep a few small
# allocations until exit, some in modules already unloaded, where no suppression can name
# them. Our own drawing and input code is leak-checked by the offscreen front-end tests and
# the headless scripted matches; here the window is checked for every other fault.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
for script in "$scripts"/*.script; do
  name=$(basename "$script" .script)
  args=$(sed -n 's/^# args://p' "$script")
  # shellcheck disable=SC2086
  if ! "$ludo" --profile "$dir/$name/profile" --screenshot-dir "$dir/$name" --script "$script" $args; then
    echo "window script $name failed"
    status=1
  fi
done
exit $status
