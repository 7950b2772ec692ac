#!/usr/bin/env bash
# Plays the game's content in a real-time window in a virtual X server for a few seconds, then asks it
# to stop the way a desktop does when the session ends (SIGTERM): the game must still be running by
# then (the loop drew frames of the first scene), end with exit status 0 and have logged no error line.
# Usage: live_window.sh path/to/homeday path/to/source
set -euo pipefail
homeday=$1
src=$2
source "$(dirname "$0")/virtual_display.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# A background job of a script ignores SIGINT, so the stop is SIGTERM, which SDL turns into a quit.
status=0
timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  XDG_CONFIG_HOME="$3/config" "$1" --content "$2/content" --data-dir "$3/data" --log-file "$3/log.txt" --size 640x360 </dev/null &
  game=$!
  sleep 4
  kill -0 "$game" || { echo "FAIL: the window game ended by itself"; exit 1; }
  kill -TERM "$game"
  wait "$game"' _ "$homeday" "$src" "$out" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: the window game ended with status $status"
  cat "$out/log.txt" 2>/dev/null || true
  exit 1
fi
if grep -E "^F[0-9]+ E " "$out/log.txt"; then
  echo "FAIL: the window game logged the problems above"
  exit 1
fi
echo "live window: played the first scene and stopped cleanly"
