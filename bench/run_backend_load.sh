#!/usr/bin/env bash
# Runs the backend load benchmark with ludo-server pinned to core 0 and the load
# generator on the other cores: bench/run_backend_load.sh [build dir] [benchmark args...]
# (e.g. --json). The build folder (default build/release of this checkout) is taken from
# the working folder when relative; an argument starting with "-" is an option.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  build=$(cd "$1" && pwd)
  shift
fi
cores=$(nproc)
if [ "$cores" -lt 2 ]; then
  echo "run_backend_load: needs at least two cores" >&2
  exit 1
fi
exec taskset -c "1-$((cores - 1))" "$build/bench/backend_load" --server-cpu 0 "$@"
