#!/usr/bin/env bash
# Runs the rooms load benchmark: ludo-server pinned to core 0 (with --nodes N, N nodes on
# cores 0..N-1; with --server-threads T, T cores per node), the load generator on the other
# cores, with an open-files limit high enough for every connection on both sides.
# Usage: bench/room_load.sh [build dir] [room_load options...]
#   e.g. --nodes 3 --json, or --overdrive --members 10000 --server-threads 4
# The build folder (default build/release of this checkout) is taken from the working
# folder when relative; an argument starting with "-" is an option, not a folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  build=$(cd "$1" && pwd)
  shift
fi
nodes=1
server_threads=1
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case ${args[i]} in
  --nodes) nodes=${args[i + 1]:-1} ;;
  --nodes=*) nodes=${args[i]#--nodes=} ;;
  --server-threads) server_threads=${args[i + 1]:-1} ;;
  --server-threads=*) server_threads=${args[i]#--server-threads=} ;;
  esac
done
server_cores=$((nodes * server_threads))
want=65536
if [ "$(ulimit -Hn)" != unlimited ] && [ "$(ulimit -Hn)" -lt $want ]; then
  ulimit -Hn $want 2>/dev/null || true  # needs root or CAP_SYS_RESOURCE
fi
ulimit -n "$(ulimit -Hn)"
if [ "$(ulimit -n)" != unlimited ] && [ "$(ulimit -n)" -lt $want ]; then
  echo "room_load: open-files limit is only $(ulimit -n) per process; a node holds fewer members" >&2
fi
# The machine may be shared with builds: where allowed, the server and the generator run
# before them (lowest real-time priority; the kernel still keeps 5% of each core for the
# rest), else at a raised priority, so the figures are less theirs.
priority=()
if chrt -f 1 true 2>/dev/null; then
  priority=(chrt -f 1)
elif nice -n -10 true 2>/dev/null; then
  priority=(nice -n -10)
fi
cores=$(nproc)
if [ "$cores" -gt "$server_cores" ]; then
  exec "${priority[@]}" taskset -c "$server_cores-$((cores - 1))" "$build/bench/room_load" --cpu 0 "$@"
fi
exec "${priority[@]}" "$build/bench/room_load" --cpu 0 "$@"
