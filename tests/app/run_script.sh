#!/usr/bin/env bash
# run_script.sh LUDO RUN_DIR SCRIPT [ARGS...]: plays SCRIPT headless on a fresh profile,
# drawing offscreen and keeping the screenshots in RUN_DIR/shots.
set -euo pipefail
# The scripted games keep their profiles to themselves: no cloud account.
export LUDO_BACKEND=off
ludo=$1 dir=$2 script=$3
shift 3
rm -rf "$dir"
mkdir -p "$dir/shots"
exec "$ludo" --headless --profile "$dir/profile" --screenshot-dir "$dir/shots" --script "$script" "$@"
