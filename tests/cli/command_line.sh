#!/usr/bin/env bash
# Checks the homeday command's answers: exit status and the line it prints, for each case below.
# Usage: command_line.sh path/to/homeday
set -uo pipefail
homeday=$1

# arguments | expected exit status | pattern the combined output must match
cases=(
  "--version|0|^homeday [0-9]+\.[0-9]+\.[0-9]+$"
  "--help|0|--headless"
  "|0|window is not built yet.*--headless"
  "--headless|0|no scenes yet"
  "--no-such-flag|2|^homeday: .*--no-such-flag.*--help"
  "--headless=maybe|2|^homeday: .*maybe"
  "stray|2|^homeday: .*stray"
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
[ "$failed" -eq 0 ] && echo "all ${#cases[@]} command-line cases pass"
exit "$failed"
