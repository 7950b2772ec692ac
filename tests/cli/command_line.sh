#!/usr/bin/env bash
# Checks the homeday command's answers: exit status and what it prints, for each case below, and that a
# scenario run prints the same lines run after run.
# Usage: command_line.sh path/to/homeday path/to/source
set -uo pipefail
homeday=$1
src=$2
fixtures=$src/tests/cli/fixtures
content=$src/tests/scenarios/content
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT

# A golden state made and then checked beside a script of our own, and a script whose header names
# its content folder (no --content on the command line).
printf 'start\nframes 2\nexpect-state-hash panels.golden\n' >"$empty/golden.scenario"
printf '#! --content %s\nstart\nexpect-text Canvas/Title "Choose a room"\n' "$content" >"$empty/header.scenario"
# A script over the 16 MiB cap (sparse: it costs no disk).
truncate -s 17M "$empty/huge.scenario"

# arguments | expected exit status | pattern the combined output must match
cases=(
  "--content $content run $empty/golden.scenario|1|golden.scenario:3: expect-state-hash panels.golden: there is no .*panels.golden to compare with: make it with scripts/refresh-golden"
  "--content $content run --refresh-golden $empty/golden.scenario|0|^wrote .*panels.golden: [0-9]+ objects, total [0-9a-f]{16}$"
  "--content $content run $empty/golden.scenario|0|^$"
  "run $empty/header.scenario|0|^$"
  "--version|0|^homeday [0-9]+\.[0-9]+\.[0-9]+$"
  "--help|0|--headless"
  "--headless --screenshot $empty/shot.png|2|^homeday: --headless excludes --screenshot"
  "--frames 3|2|^homeday: --frames requires --screenshot"
  "--size 640|2|^homeday: --size: expected WIDTHxHEIGHT"
  "--size 0x480 --headless|2|^homeday: --size: expected WIDTHxHEIGHT"
  "--content $fixtures/no_first_scene --headless --data-dir $empty/data|1|names no first scene"
  "--no-such-flag|2|^homeday: .*--no-such-flag.*--help"
  "--headless=maybe|2|^homeday: .*maybe"
  "stray|2|^homeday: .*stray"
  "--frame-time 0 run x|2|^homeday: .*frame-time"
  "--slow-motion 0.5|2|^homeday: .*slow-motion"
  "--slow-motion nan|2|^homeday: .*slow-motion.*finite"
  "--slow-motion ten|2|^homeday: .*slow-motion"
  "--slow-motion 10 --headless|2|^homeday: .*slow-motion excludes --headless|^homeday: --headless excludes --slow-motion"
  "--slow-motion 10 --screenshot $empty/shot.png|2|^homeday: .*excludes"
  "--content $content --slow-motion 12.5 run $src/tests/scenarios/panels.scenario|0|^pref visits=1$"
  "--frame-time nan run x|2|^homeday: .*frame-time.*finite"
  "--frame-time inf run x|2|^homeday: .*frame-time.*finite"
  "--content $empty/nowhere run x|2|^homeday: .*nowhere"
  "run|2|^homeday: .*SCRIPT"
  "--content $content run $empty/missing.scenario|2|missing.scenario: no such script file"
  "--content $content run $empty|2|: not a file$"
  "--content $content run $src/tests/scenarios/panels.scenario|0|^pref visits=1$"
  "--content $content run $fixtures/fails.scenario|1|fails.scenario:4: expect-text Canvas/Title \"Pick a room\": it reads \"Choose a room\""
  "--content $content run $fixtures/broken.scenario|2|broken.scenario:3: frames ten: N must be a whole number"
  "--content $content run $src/tests/scenarios/panels.scenario $fixtures/broken.scenario|2|broken.scenario:3:"
  "--content $content run $fixtures/unknown_scene.scenario|1|^F0 E Scene 'Attic' couldn't be loaded"
  "--content $content --verbose run $fixtures/fails.scenario|1|^> expect-text Canvas/Title \"Pick a room\"$"
  "--content $content --log-file $empty/log.txt run $fixtures/unknown_scene.scenario|1|Attic"
  "--content $content --log-file $empty/nowhere/log.txt run $src/tests/scenarios/panels.scenario|2|^homeday: .*nowhere/log.txt: cannot be opened for writing: No such file or directory$"
  "--content $content --log-file /dev/full run $fixtures/unknown_scene.scenario|1|^homeday: /dev/full: cannot be written \(No space left on device\); the log goes on without it$"
  "--content $content run $empty/huge.scenario|2|huge.scenario: the file is 17825792 bytes, over the limit of 16777216 bytes$"
  "--content $content --data-dir $empty/new/data run $src/tests/scenarios/panels.scenario|0|^pref visits=1$"
  "--content $content --data-dir $src/README.md run $src/tests/scenarios/panels.scenario|2|^homeday: data folder .*README.md: cannot create it"
  "validate $content|0|^no problems in [0-9]+ scenes? and [0-9]+ prefabs?$"
  "--content $content validate|0|^no problems in [0-9]+ scenes? and [0-9]+ prefabs?$"
  "validate $src/content|0|^no problems in [0-9]+ scenes? and [0-9]+ prefabs?$"
  "validate $fixtures/broken_content|1|^5 problems in 2 files$"
  "validate $empty/nowhere|2|nowhere.*no such folder"
)

failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r args want pattern <<<"$c"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  out=$("$homeday" $args 2>&1 </dev/null)
  got=$?
  if [ "$got" -ne "$want" ] || ! grep -Eq -- "$pattern" <<<"$out"; then
    echo "FAIL: homeday $args: exit $got (want $want), output:"
    echo "$out" | sed 's/^/  /'
    failed=1
  fi
done

if [ ! -f "$empty/new/data/preferences.db" ]; then
  echo "FAIL: run --data-dir with a missing folder did not make it and keep the store there"
  failed=1
fi

if ! grep -q "^F0 E Scene 'Attic'" "$empty/log.txt" 2>/dev/null; then
  echo "FAIL: --log-file did not get the debug lines"
  failed=1
fi

# The game's own content plays headless from its first scene until interrupted, with no warning or
# error on the way.
out=$(timeout --preserve-status -s INT 2 "$homeday" --content "$src/content" --headless --data-dir "$empty/game" 2>&1 </dev/null)
got=$?
if [ "$got" -ne 0 ] || [ -n "$out" ]; then
  echo "FAIL: homeday --content $src/content --headless: exit $got (want 0 after SIGINT), output:"
  echo "$out" | sed 's/^/  /'
  failed=1
fi

# Without a desktop the window cannot open: one message pointing at --headless and nothing else (the
# sound device is not opened first, so the sound library has nothing to complain about), not a game
# running unseen on a fallback driver.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "$homeday" --content "$content" \
      --data-dir "$empty/data" 2>&1 </dev/null)
got=$?
if [ "$got" -ne 1 ] || [ "$(wc -l <<<"$out")" -ne 1 ] || ! grep -Eq "^homeday: cannot open a window: .*--headless" <<<"$out"; then
  echo "FAIL: homeday without a desktop: exit $got (want 1), output (want the one line):"
  echo "$out" | sed 's/^/  /'
  failed=1
fi
# A DISPLAY no X server answers is the same: the window's message, and no sound started.
out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9971 "$homeday" --content "$content" --data-dir "$empty/data" 2>&1 </dev/null)
got=$?
if [ "$got" -ne 1 ] || ! grep -Eq "^homeday: cannot open a window: .*--headless" <<<"$out" ||
   grep -Eiq "sound|ALSA|audio" <<<"$out"; then
  echo "FAIL: homeday with a DISPLAY nobody answers: exit $got (want 1, the window's message only), output:"
  echo "$out" | sed 's/^/  /'
  failed=1
fi

# Three runs of the same scripts print the same lines.
runs=()
for i in 1 2 3; do
  runs+=("$("$homeday" --content "$content" run "$src"/tests/scenarios/*.scenario "$fixtures/unknown_scene.scenario" 2>&1)")
done
if [ "${runs[0]}" != "${runs[1]}" ] || [ "${runs[0]}" != "${runs[2]}" ]; then
  echo "FAIL: three runs of the same scripts printed different lines"
  diff <(echo "${runs[0]}") <(echo "${runs[1]}") | head -20
  failed=1
fi

[ "$failed" -eq 0 ] && echo "all ${#cases[@]} command-line cases pass; runs are repeatable"
exit "$failed"
