#!/usr/bin/env bash
# Runs a command on a virtual 1366x768 X display with a window manager (openbox), under Qt's
# xcb platform, as a detailer's desktop has: frames, focus and window placement are real.
# Usage: bash scripts/xrun.sh COMMAND [ARGS...]
set -euo pipefail
inner() {
  openbox >/dev/null 2>&1 &
  local wm=$!
  # The window manager owns the display before the first window maps, or that window is
  # placed and focused as if there were none.
  for _ in $(seq 1 50); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then break; fi
    sleep 0.1
  done
  local rc=0
  # The window manager's process, for a test that holds it still as a busy desktop's would be.
  env QT_QPA_PLATFORM=xcb TRILK_WM_PID="$wm" "$@" || rc=$?
  kill -CONT "$wm" 2>/dev/null || true  # a test that held it and died
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  return "$rc"
}
if [ "${1:-}" = "--inner" ]; then
  shift
  inner "$@"
  exit $?
fi
exec xvfb-run -a -s "-screen 0 1366x768x24" bash "$0" --inner "$@"
