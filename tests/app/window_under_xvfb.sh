#!/usr/bin/env bash
# window_under_xvfb.sh LUDO RUN_DIR SCRIPT_DIR: opens the real window on a virtual X
# display, plays the scripts of SCRIPT_DIR through SDL's event queue (real mouse and key
# events), and keeps the screenshots in RUN_DIR. Exits 77 (skipped) only when Xvfb
# cannot start.
set -euo pipefail
# The scripted games keep their profiles to themselves: no cloud account.
export LUDO_BACKEND=off
ludo=$1 dir=$2 scripts=$3
rm -rf "$dir"
mkdir -p "$dir"
# shellcheck source=tests/app/xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
start_xvfb "$dir/xvfb.log"
export DISPLAY=$xvfb_display SDL_AUDIODRIVER=dummy
# Under the sanitizers, the X client libraries, D-Bus and the GL driver keep a few small
# allocations until exit, some in modules already unloaded, where no suppression can name
# them. Our own drawing and input code is leak-checked by the offscreen front-end tests and
# the headless scripted matches; here the window is checked for every other fault.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
for script in "$scripts"/*.script; do
  name=$(basename "$script" .script)
  args=$(sed -n 's/^# args://p' "$script")
  # shellcheck disable=SC2086
  if ! "$ludo" --profile "$dir/$name/profile" --screenshot-dir "$dir/$name" --script "$script" $args; then
    echo "window script $name failed"
    status=1
  fi
done
exit $status
