#!/usr/bin/env bash
# Holding the pointer down on the fixture road, the racer scrapes the
# surface, winds its curl and bridges the gap on boxes and its trail.
set -euo pipefail
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
out=$("$bin" --headless --scene RacerFixture --input "$src/tests/data/hold_pointer.json" --seconds 8 --summary \
  --dump-state "$tmp/end.json")
echo "$out"
python3 - "$out" "$tmp/end.json" <<'PY'
import json, sys
s = json.loads(sys.argv[1])["racer"]
assert s["state"] == "Idle", s
assert s["jumps"] == 0, s          # it bridged, never jumped
assert s["mostCurlRings"] >= 20, s
assert s["boxesLaid"] >= 2, s
assert s["distance"] > 50, s
dump = json.load(open(sys.argv[2]))
names = [o["name"] for o in dump["objects"]]
assert "Racer-BoxColliders" in names and "Racer-Trails" in names, names
racer = next(o for o in dump["objects"] if o["name"] == "Racer")
assert racer["transform"]["position"][2] > 40, racer["transform"]   # past the gap, on the far road
assert abs(racer["transform"]["position"][1]) < 0.1, racer["transform"]
PY
