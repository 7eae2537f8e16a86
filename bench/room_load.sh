#!/usr/bin/env bash
# Runs the rooms load benchmark: ludo-server pinned to one core, the load generator on the
# others, with an open-files limit high enough for every connection on both sides.
# Usage: bench/room_load.sh [build dir] [room_load options...]   (e.g. --json)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
[ $# -gt 0 ] && shift
ulimit -n "$(ulimit -Hn)"
if [ "$(ulimit -n)" -lt 45000 ]; then
  ulimit -n 65536 2>/dev/null || echo "room_load: could not raise the open-files limit to 65536" >&2
fi
cores=$(nproc)
if [ "$cores" -ge 2 ]; then
  exec taskset -c "1-$((cores - 1))" "$build/bench/room_load" --cpu 0 "$@"
fi
exec "$build/bench/room_load" --cpu 0 "$@"
