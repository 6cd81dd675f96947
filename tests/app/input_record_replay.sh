#!/usr/bin/env bash
# Playing a script while recording, then playing the recording while
# recording again, gives the same recording and the same run figures.
set -euo pipefail
brindle="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$brindle" --headless --scene Demo --frames 30 --input "$src/tests/data/input_tap.json" --record "$tmp/a.json" --summary \
  --dump-state "$tmp/a.dump" \
  | sed 's/,"wallMs".*//' >"$tmp/a.txt"
"$brindle" --headless --scene Demo --frames 30 --fps 25 --input "$tmp/a.json" --record "$tmp/b.json" --summary \
  --dump-state "$tmp/b.dump" \
  | sed 's/,"wallMs".*//' >"$tmp/b.txt"
cmp "$tmp/a.json" "$tmp/b.json"
cmp "$tmp/a.txt" "$tmp/b.txt"
cmp "$tmp/a.dump" "$tmp/b.dump"
grep -q '"frame": 12' "$tmp/a.json"
