#!/usr/bin/env bash
# Runs the backend load benchmark with ludo-server pinned to core 0 and the load
# generator on the other cores: bench/run_backend_load.sh [build dir] [benchmark args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/release}
shift || true
cores=$(nproc)
if [ "$cores" -lt 2 ]; then
  echo "run_backend_load: needs at least two cores" >&2
  exit 1
fi
exec taskset -c "1-$((cores - 1))" "$root/$build/bench/backend_load" --server-cpu 0 --json "$@"
