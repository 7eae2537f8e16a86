#!/usr/bin/env bash
# Runs the rooms load benchmark: ludo-server pinned to core 0 (with --nodes N, N nodes on
# cores 0..N-1), the load generator on the other cores, with an open-files limit high
# enough for every connection on both sides.
# Usage: bench/room_load.sh [build dir] [room_load options...]   (e.g. --nodes 3 --json)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
[ $# -gt 0 ] && shift
nodes=1
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case ${args[i]} in
  --nodes) nodes=${args[i + 1]:-1} ;;
  --nodes=*) nodes=${args[i]#--nodes=} ;;
  esac
done
want=65536
if [ "$(ulimit -Hn)" != unlimited ] && [ "$(ulimit -Hn)" -lt $want ]; then
  ulimit -Hn $want 2>/dev/null || true  # needs root or CAP_SYS_RESOURCE
fi
ulimit -n "$(ulimit -Hn)"
if [ "$(ulimit -n)" != unlimited ] && [ "$(ulimit -n)" -lt $want ]; then
  echo "room_load: open-files limit is only $(ulimit -n) per process; a node holds fewer members" >&2
fi
cores=$(nproc)
if [ "$cores" -gt "$nodes" ]; then
  exec taskset -c "$nodes-$((cores - 1))" "$build/bench/room_load" --cpu 0 "$@"
fi
exec "$build/bench/room_load" --cpu 0 "$@"
