#!/usr/bin/env bash
# The curl demo winds and unwinds a curl and lays a trail while there is ground.
set -euo pipefail
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --scene CurlDemo --seconds 2.5 --dump-state "$tmp/winding.json" >/dev/null
"$bin" --headless --scene CurlDemo --seconds 8 --dump-state "$tmp/later.json" >/dev/null
python3 - "$tmp/winding.json" "$tmp/later.json" <<'PY'
import json, sys
def find(objs, name):
    for o in objs:
        if o["name"] == name: return o
        r = find(o["children"], name)
        if r: return r
winding, later = (json.load(open(p)) for p in sys.argv[1:])
curl = find(winding["objects"], "Curl")["components"]
gen = next(c for c in curl if c["type"] == "CurlMeshGenerator")["fields"]
assert gen["isRunning"] and gen["isIncreasing"] and gen["theta"] > 700, gen
trails = find(later["objects"], "Walker-Trails")
assert trails and len(trails["children"]) == 1, trails
PY
