#!/usr/bin/env bash
# Runs the backend load benchmark with ludo-server pinned to core 0 (with --servers N, N
# backend processes on cores 0..N-1) and the load generator on the other cores:
#   bench/run_backend_load.sh [build dir] [benchmark args...]
# e.g. --servers 2 --storage postgres://user@host/db
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/release}
shift || true
servers=1
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case ${args[i]} in
  --servers) servers=${args[i + 1]:-1} ;;
  --servers=*) servers=${args[i]#--servers=} ;;
  esac
done
cores=$(nproc)
if [ "$cores" -le "$servers" ]; then
  echo "run_backend_load: needs more cores than servers" >&2
  exit 1
fi
exec taskset -c "$servers-$((cores - 1))" "$root/$build/bench/backend_load" --server-cpu 0 --json "$@"
