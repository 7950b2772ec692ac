#!/usr/bin/env bash
# Runs the window-level tests (a hidden window, synthetic mouse events, virtual gamepads) in a virtual
# X server with Mesa's software renderer.
# Usage: window_test.sh path/to/homeday_window_tests
set -euo pipefail
tests=$1
if ! command -v xvfb-run >/dev/null; then
  echo "FAIL: xvfb-run is missing; scripts/bootstrap installs it (package xvfb)"
  exit 1
fi
export LIBGL_ALWAYS_SOFTWARE=1
# In the sanitized pass, as for the screenshot: SDL's D-Bus link and Mesa's driver leave allocations
# behind that are not ours; memory errors and undefined behaviour still fail the run.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0; fi
# Each test opens and closes its own window. By default the X server resets when its last client
# leaves, and a window opened during the reset finds no display; -noreset keeps it up.
exec timeout 120 xvfb-run -a -s "-screen 0 640x480x24 -noreset" "$tests" </dev/null
