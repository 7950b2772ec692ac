#!/usr/bin/env bash
# Draws the fixture scene into a screenshot in a virtual X server with Mesa's software renderer and
# checks its pixels. The scene: a camera 5 units before the origin looking along +z (field of view 40),
# a sun at intensity 0.5 tilted 30 degrees, a red unit box at the origin and a small green box to its
# right (+x). Light adds up linearly and is shown as sRGB: the faces seen face the camera, so the red
# box reads 0.45 × the sky's light on a vertical face (0.372 red, the day horizon mixed a fifth towards
# the zenith) + 1.3 × 0.5 × cos 30° of the sun = 0.730 of its red, shown as 222; the green box's green
# 0.821, shown as 234. Below the horizon the sky is the day horizon's (0.70, 0.83, 0.94) (178, 212,
# 240), bluer upwards (134, 175, 227 at the top). Over it the UI: a 64 × 48 px
# (192 × 144 units of the 720-high reference screen on this 240 px high shot)
# panel of (0.2, 0.4, 0.8) (51, 102, 204) anchored to the top right with a label along its bottom, and a
# white one of the same size at the top left under a canvas group of alpha 0.5, so half sky: (195, 215, 242)
# (its sprite is not in the library: a plain rectangle). At the bottom centre a 96 × 32 px sprite (288 ×
# 96 units) from the fixture's ui/sprites.json, a pill (corner radius 16 px) of (1, 0.5, 1) tinted
# (1, 1, 0): its middle and the inside of its straight edges (255, 128, 0), its bounding box's corners sky.
# Then the shadow fixture (tests/render/yard): a grey (0.6) ground plane lit by a sun of intensity 1 at
# 50 degrees, (164, 171, 182) where the sun reaches it (the sky's light a little blue) and
# (103, 115, 131) (the sky's light and a quarter of the sun) in the shadow of the white box standing on
# it; then the same far away (tests/render/far_yard: a box standing still and a column turning). Then
# the street at dusk (tests/render/street with the game's car look): the pavement and the road under a
# lamp and the wall beside it, lit by the lamp's warm light; without it they are (42, 26, 21),
# (42, 26, 21) and (98, 61, 45). Then a figure of boxes drawn from its rig (tests/render/figure). Last
# the world's sprites (tests/render/signs): a label shows in the open, is hidden by a wall in front of
# it and from behind; a camera-facing sprite is hidden by a wall. The first scene is drawn a second
# time with the 3D image at half size (--render-scale 50).
# Usage: screenshot.sh path/to/homeday path/to/render_pixel_check path/to/source
set -euo pipefail
homeday=$1
check=$2
src=$3
source "$(dirname "$0")/virtual_display.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

timeout 120 xvfb-run -a -s "-screen 0 640x480x24" \
  "$homeday" --content "$src/tests/render/content" --data-dir "$out/data" \
  --screenshot "$out/shot.png" --frames 3 --size 320x240 </dev/null 2>"$out/stderr" || { cat "$out/stderr"; exit 1; }

# The bottom corners: sky; the top ones: the two panels, sky just outside them. Centre and just inside the red box's top edge at field of view 40 (at the default 60
# the box is smaller and this is sky). The green box on the right, sky where a mirrored view puts it.
"$check" "$out/shot.png" 320x240 3 \
  0.01,0.99=178,212,240 0.99,0.99=178,212,240 0.5,0.05=134,175,227 \
  0.99,0.01=51,102,204 0.81,0.01=51,102,204 0.99,0.19=51,102,204 0.79,0.01=133,174,227 0.99,0.21=145,184,230 \
  0.01,0.01=195,215,242 0.19,0.19=199,219,243 \
  0.5,0.5=222,0,0 0.5,0.37=222,0,0 0.5,0.63=222,0,0 0.5,0.72=179,212,240 \
  0.83,0.5=0,234,0 0.17,0.5=179,212,240 \
  0.5,0.917=255,128,0 0.5,0.862=255,128,0 0.5,0.975=255,128,0 0.36,0.917=255,128,0 0.64,0.917=255,128,0 \
  0.353,0.856=178,212,240 0.647,0.856=178,212,240 0.353,0.979=178,212,240 0.647,0.979=178,212,240
echo "screenshot: the fixture scene draws as expected"
# A sprite missing from the library: one warning line, however many frames draw it.
warnings=$(grep -c "UI sprite 'test/not_in_the_library' is not in ui/sprites.json" "$out/stderr" || true)
if [ "$warnings" != 1 ]; then
  cat "$out/stderr"
  echo "FAIL: $warnings warnings about the missing sprite, expected 1"
  exit 1
fi

# The same scene with the 3D image drawn at half of each side and stretched over the frame: the shot is
# still the size asked for, the boxes and the sky keep their colours, and the UI, drawn over it at full
# size, keeps its sharp edges (sky one pixel outside the panel).
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" \
  "$homeday" --content "$src/tests/render/content" --data-dir "$out/data" --render-scale 50 \
  --screenshot "$out/half.png" --frames 3 --size 320x240 </dev/null 2>"$out/stderr" || { cat "$out/stderr"; exit 1; }
"$check" "$out/half.png" 320x240 4 \
  0.01,0.99=178,212,240 0.99,0.99=178,212,240 \
  0.99,0.01=51,102,204 0.81,0.01=51,102,204 0.79,0.01=133,174,227 \
  0.5,0.5=222,0,0 0.83,0.5=0,234,0 0.5,0.917=255,128,0
echo "screenshot: the 3D image at half size under a full-size UI"

# The box's shadow on the ground, between the box and the camera, and the ground around it in full
# sun: no shadow acne on lit ground, no light under the box's shadow.
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" \
  "$homeday" --content "$src/tests/render/yard" --data-dir "$out/data" \
  --screenshot "$out/yard.png" --frames 3 --size 320x240 </dev/null
"$check" "$out/yard.png" 320x240 3 \
  0.625,0.6=103,115,131 0.62,0.58=103,115,131 \
  0.8,0.8=164,171,182 0.9,0.55=164,171,182 0.5,0.75=164,171,182 0.75,0.45=164,171,182
echo "screenshot: the box's shadow falls on the ground"

# Shadows beyond the near map, after eight frames: by then the far map keeps the part that stands
# still (the box) from frame to frame and draws the column, which turns all the time, over it. Both
# shadows on the ground (to the right of each), the ground around them in full sun.
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" \
  "$homeday" --content "$src/tests/render/far_yard" --data-dir "$out/data" \
  --screenshot "$out/far.png" --frames 8 --size 320x240 </dev/null
"$check" "$out/far.png" 320x240 3 \
  0.46,0.52=105,116,133 0.47,0.51=105,116,133 0.78,0.52=105,116,133 0.80,0.53=105,116,133 \
  0.5,0.8=169,175,185 0.9,0.45=169,175,185 0.1,0.6=169,175,185 0.6,0.45=169,175,185
echo "screenshot: shadows far away, of what stands still and of what moves"

# The street at dusk: its lamp lights the pavement and the road under it and the wall beside it.
mkdir -p "$out/street"
cp -r "$src/tests/render/street/." "$out/street/"
mkdir -p "$out/street/prefabs"
cp "$src/content/prefabs/car_look.json" "$out/street/prefabs/"
cp "$src/content/animators/car_look.json" "$out/street/animators/"
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" \
  "$homeday" --content "$out/street" --data-dir "$out/data" \
  --screenshot "$out/street.png" --frames 3 --size 320x240 </dev/null
"$check" "$out/street.png" 320x240 8 \
  0.75,0.5=95,80,62 0.65,0.47=79,64,49 0.85,0.5=198,156,110
echo "screenshot: the street lamp lights what is around it"

# A figure drawn from its rig (tests/render/figure): its parts in their own colours (blue legs, red
# body, green head and forearms) and sky between its legs; a figure drawn as one shape has neither.
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" \
  "$homeday" --content "$src/tests/render/figure" --data-dir "$out/data" \
  --screenshot "$out/figure.png" --frames 3 --size 320x240 </dev/null
"$check" "$out/figure.png" 320x240 12 \
  0.5,0.75=178,212,240 0.5,0.58=178,212,240 0.5,0.9=178,212,240 \
  0.456,0.75=0,0,238 0.544,0.75=0,0,238 0.5,0.5=0,0,248 \
  0.5,0.38=222,0,0 0.5,0.2=0,234,0 0.405,0.46=0,238,0
echo "screenshot: the figure is drawn bone by bone"

# World sprites are in the world (tests/render/signs): magenta discs 6 units ahead, left to right a
# label in the open (magenta), the same behind a grey wall (the wall), turned away (sky behind it) and
# a camera-facing disc behind a wall (the wall). Drawn over the image, all four would be magenta.
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" \
  "$homeday" --content "$src/tests/render/signs" --data-dir "$out/data" \
  --screenshot "$out/signs.png" --frames 3 --size 320x240 </dev/null
"$check" "$out/signs.png" 320x240 8 \
  0.088,0.5=255,0,255 0.088,0.42=255,0,255 \
  0.363,0.5=115,121,128 0.363,0.42=115,121,128 \
  0.637,0.5=179,212,240 0.637,0.42=168,203,237 \
  0.912,0.5=115,121,128 0.912,0.42=115,121,128
echo "screenshot: walls hide the world's sprites behind them"
