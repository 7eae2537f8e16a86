#!/usr/bin/env bash
# Room latency while the same ludo-server's backend is kept busy writing: runs room_load
# (server pinned to core 0) and, once its server is up, backend_load against that server's
# backend for the whole run. Compare with bench/room_load.sh alone at the same stages.
# Usage: bench/rooms_under_backend_load.sh [build dir] [room_load options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
[ $# -gt 0 ] && shift
out=$(mktemp)
trap 'rm -f "$out"; [ -n "${writer:-}" ] && kill "$writer" 2>/dev/null || true' EXIT
"$root/bench/room_load.sh" "$build" "$@" | tee "$out" &
rooms=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/^server: rooms port [0-9]*, backend port \([0-9]*\)$/\1/p' "$out")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "rooms_under_backend_load: room_load did not start" >&2; exit 1; }
"$build/bench/backend_load" --port "$port" --players 64 --seconds 100000 >/dev/null 2>&1 &
writer=$!
wait "$rooms"
