#!/usr/bin/env bash
# The start screen's sound button: a tap switches the sound off, the switch is
# kept in the preference store, and the tap does not start the race.
set -euo pipefail
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
out=$("$bin" --headless --scene Level3 --input "$src/tests/data/sound_button_tap.json" --frames 120 \
  --prefs "$tmp/p.db" --analytics "$tmp/a" --summary)
python3 - "$out" <<'PY'
import json, sys
s = json.loads(sys.argv[1])
assert s["racer"]["distance"] < 0.01, f"the tap started the race: {s['racer']}"
PY
on=$(sqlite3 "$tmp/p.db" "select value from prefs where key = 'SoundOn'" 2>/dev/null || true)
if [[ -z $on ]]; then
  on=$(python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print([r for r in c.execute("select * from sqlite_master")])' "$tmp/p.db")
  echo "no SoundOn key stored: $on"; exit 1
fi
[[ $on == 0 ]] || { echo "SoundOn is $on after the tap, not 0"; exit 1; }
# Kept across runs: the next run starts muted (its recording is silent).
"$bin" --headless --scene Level3 --frames 60 --prefs "$tmp/p.db" --analytics "$tmp/a" --audio-out "$tmp/x.wav" >/dev/null
python3 - "$tmp/x.wav" <<'PY'
import sys, wave
w = wave.open(sys.argv[1])
data = w.readframes(w.getnframes())
assert data and not any(data), "a muted run is silent"
PY
echo ok
