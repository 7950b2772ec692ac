#!/usr/bin/env bash
# Runs the window-level tests (a hidden window, synthetic mouse events, virtual gamepads) in a virtual
# X server with Mesa's software renderer.
# Usage: window_test.sh path/to/homeday_window_tests
set -euo pipefail
tests=$1
source "$(dirname "$0")/virtual_display.sh"
# Each test opens and closes its own window. By default the X server resets when its last client
# leaves, and a window opened during the reset finds no display; -noreset keeps it up.
exec timeout 120 xvfb-run -a -s "-screen 0 640x480x24 -noreset" "$tests" </dev/null
