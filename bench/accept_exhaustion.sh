#!/usr/bin/env bash
# ludo-server out of file descriptors: holds more connections than its limit allows for a
# few seconds and prints how many log lines and how much CPU the accept loop used.
# Usage: bench/accept_exhaustion.sh [build folder, default build/release]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/release}
[[ $build = /* ]] || build="$root/$build"
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
prlimit --nofile=48:48 "$build/server/ludo-server" --port 0 --backend-port 0 \
  --data-dir "$work/data" >"$work/log" &
server=$!
for _ in $(seq 50); do grep -q '"service":"backend"' "$work/log" 2>/dev/null && break; sleep 0.1; done
port=$(grep '"service":"rooms"' "$work/log" | sed 's/.*"port":\([0-9]*\).*/\1/')
python3 - "$port" <<'PY'
import socket, sys, time
held = [socket.create_connection(("127.0.0.1", int(sys.argv[1]))) for _ in range(80)]
time.sleep(5)
PY
ticks=$(awk '{print $14 + $15}' "/proc/$server/stat")
echo "acceptFailed lines in 5 s: $(grep -c acceptFailed "$work/log")"
echo "server CPU seconds: $(echo "scale=2; $ticks / $(getconf CLK_TCK)" | bc)"
