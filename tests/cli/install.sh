#!/usr/bin/env bash
# Checks the install: `cmake --install` into a temporary prefix puts the command, the content, the
# desktop entry and the icon in place; moved to another folder, the installed command finds its content
# with no option, validates it and plays a playthrough.
# Usage: install.sh path/to/cmake path/to/build path/to/source
set -uo pipefail
cmake=$1
build=$2
src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cmake" --install "$build" --prefix "$work/staged" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
# A prefix is wherever the player puts it: nothing may point back into the staging folder or the build.
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
for file in bin/homeday share/homeday/config/app.json share/homeday/scenes/mainmenu.json \
            share/applications/homeday.desktop share/icons/hicolor/scalable/apps/homeday.svg; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -e "$prefix/share/homeday/playthroughs" ] && fail "the playthroughs are installed with the content"
grep -qx 'Categories=Game;.*' "$prefix/share/applications/homeday.desktop" || fail "the desktop entry is not in Categories=Game"
grep -qx 'Exec=homeday' "$prefix/share/applications/homeday.desktop" || fail "the desktop entry does not start homeday"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/homeday.desktop" || fail "desktop-file-validate refuses the entry"
fi

# From a folder where nothing else is, so only the command's own location can lead to the content.
cd "$work" || exit 1
out=$("$prefix/bin/homeday" validate 2>&1)
echo "$out" | grep -Eq '^no problems in [0-9]+ scenes and [0-9]+ prefabs$' || fail "installed validate: $out"
if ! "$prefix/bin/homeday" run "$src/content/playthroughs/level00.scenario" >"$work/play.log" 2>&1; then
  tail -5 "$work/play.log"
  fail "the installed command does not play level00.scenario"
fi
# Without any content beside it the command says where it looked.
cp "$prefix/bin/homeday" "$work/alone"
out=$("$work/alone" validate 2>&1)
[ $? -eq 2 ] && echo "$out" | grep -q "share/homeday" || fail "a command without content: $out"

[ "$failures" -eq 0 ] && echo "install: all checks passed"
exit $((failures > 0))
