#!/usr/bin/env bash
# Draws the fixture scene into a screenshot in a virtual X server with Mesa's software renderer and
# checks its pixels. The scene: a camera 5 units before the origin looking along +z (field of view 40),
# a sun at intensity 0.5 tilted 30 degrees, a red unit box at the origin and a small green box to its
# right (+x). The faces seen face the camera, so both boxes read 0.35 ambient + 0.5 × cos 30° = 0.783
# of their colour (200); the sky is (0.53, 0.72, 0.92) (135, 184, 235). Over it the UI: a 64 × 48 px
# (192 × 144 units of the 720-high reference screen on this 240 px high shot)
# panel of (0.2, 0.4, 0.8) (51, 102, 204) anchored to the top right with a label along its bottom, and a
# white one of the same size at the top left under a canvas group of alpha 0.5, so half sky: (195, 220, 245).
# Usage: screenshot.sh path/to/homeday path/to/render_pixel_check path/to/source
set -euo pipefail
homeday=$1
check=$2
src=$3
if ! command -v xvfb-run >/dev/null; then
  echo "FAIL: xvfb-run is missing; scripts/bootstrap installs it (package xvfb)"
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

export LIBGL_ALWAYS_SOFTWARE=1
# In the sanitized pass: SDL's D-Bus link and Mesa's driver (unloaded at exit, so no suppression can
# name it) leave allocations behind that are not ours. Memory errors and undefined behaviour still stop
# the run; our own code's leaks are the unit tests' business.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0; fi
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" \
  "$homeday" --content "$src/tests/render/content" --data-dir "$out/data" \
  --screenshot "$out/shot.png" --frames 3 --size 320x240 </dev/null

# The bottom corners: sky; the top ones: the two panels, sky just outside them. Centre and just inside the red box's top edge at field of view 40 (at the default 60
# the box is smaller and this is sky). The green box on the right, sky where a mirrored view puts it.
"$check" "$out/shot.png" 320x240 3 \
  0.01,0.99=135,184,235 0.99,0.99=135,184,235 \
  0.99,0.01=51,102,204 0.81,0.01=51,102,204 0.99,0.19=51,102,204 0.79,0.01=135,184,235 0.99,0.21=135,184,235 \
  0.01,0.01=195,220,245 0.19,0.19=195,220,245 \
  0.5,0.5=200,0,0 0.5,0.37=200,0,0 0.5,0.63=200,0,0 0.5,0.72=135,184,235 \
  0.83,0.5=0,200,0 0.17,0.5=135,184,235
echo "screenshot: the fixture scene draws as expected"
