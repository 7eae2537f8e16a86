#!/usr/bin/env bash
# online_two_windows.sh LUDO LUDO_SERVER RUN_DIR SCRIPT_DIR: two games in real windows on
# one machine play each other through one ludo-server: creator.script opens a friend room
# and writes the code its waiting screen shows, joiner.script types that code into the
# join popup, and both play the match to its end (the computer plays each person's seat).
# Each window has its own virtual X display; screenshots and logs stay in RUN_DIR/<name>.
# Exits 77 (skipped) only when Xvfb cannot start.
set -euo pipefail
export LUDO_BACKEND=off
ludo=$(realpath "$1") server=$(realpath "$2") scripts=$(realpath "$4") dir=$3
rm -rf "$dir"
mkdir -p "$dir/server" "$dir/creator" "$dir/joiner"
dir=$(realpath "$dir")
# shellcheck source=tests/app/xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
start_xvfb "$dir/creator/xvfb.log"
creator_display=$xvfb_display
start_xvfb "$dir/joiner/xvfb.log"
joiner_display=$xvfb_display
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

"$server" --port 0 --backend-port 0 --data-dir "$dir/server" >"$dir/server/log" 2>&1 &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true; stop_xvfb' EXIT
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*"event":"listening","service":"rooms".*"port":\([0-9]*\).*/\1/p' "$dir/server/log")
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "ludo-server did not start"
  cat "$dir/server/log"
  exit 1
fi
export LUDO_ROOMS=127.0.0.1:$port

# The scripts pass the friend code through a file in the run folder.
cd "$dir"
play() {
  local name=$1 display=$2
  DISPLAY=$display "$ludo" --auto --profile "$dir/$name/profile" --screenshot-dir "$dir/$name" \
    --script "$scripts/$name.script" >"$dir/$name/log" 2>&1
}
declare -A pids
play creator "$creator_display" &
pids[creator]=$!
play joiner "$joiner_display" &
pids[joiner]=$!
status=0
for name in creator joiner; do
  code=0
  wait "${pids[$name]}" || code=$?
  if [ $code -ne 0 ]; then
    echo "$name.script failed (exit status $code):"
    cat "$dir/$name/log"
    status=1
  fi
done
exit $status
