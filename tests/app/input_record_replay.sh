#!/usr/bin/env bash
# Playing a script while recording, then playing the recording while
# recording again, gives the same recording and the same run figures.
set -euo pipefail
brindle="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$brindle" --headless --frames 30 --input "$src/tests/data/input_tap.json" --record "$tmp/a.json" --summary \
  | sed 's/,"wallMs".*//' >"$tmp/a.txt"
"$brindle" --headless --frames 30 --fps 25 --input "$tmp/a.json" --record "$tmp/b.json" --summary \
  | sed 's/,"wallMs".*//' >"$tmp/b.txt"
cmp "$tmp/a.json" "$tmp/b.json"
cmp "$tmp/a.txt" "$tmp/b.txt"
grep -q '"frame": 12' "$tmp/a.json"
