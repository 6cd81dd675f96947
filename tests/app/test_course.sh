#!/usr/bin/env bash
# The test course end to end: the autopilot wins it; holding straight bridges
# the first gap; leaving the surface early ends in the water at the wide gap.
set -euo pipefail
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
course="$src/assets/scenes/test_course.json"

auto=$("$bin" --headless --scene "$course" --autopilot --seconds 90 --summary)
echo "$auto"
straight=$("$bin" --headless --scene TestCourse --input "$src/tests/data/course_straight.json" --seconds 8 --summary \
  --dump-state "$tmp/straight.json")
echo "$straight"
off=$("$bin" --headless --scene TestCourse --input "$src/tests/data/course_off_surface.json" --seconds 20 --summary)
echo "$off"
python3 - "$auto" "$straight" "$off" "$tmp/straight.json" <<'PY'
import json, sys
auto, straight, off = (json.loads(a) for a in sys.argv[1:4])
r = auto["racer"]
assert r["state"] == "Success", r
assert r["throws"] >= 1 and r["hits"] >= 1, r
assert auto["unrollScore"] > 1, auto

r = straight["racer"]
assert r["jumps"] == 0 and r["boxesLaid"] >= 1 and r["mostCurlRings"] >= 20, r
dump = json.load(open(sys.argv[4]))
racer = next(o for o in dump["objects"] if o["name"] == "Racer")
z = racer["transform"]["position"][2]
assert 42.5 < z < 100, z            # past the narrow gap, on the road before the wide one
assert abs(racer["transform"]["position"][1]) < 0.1, racer["transform"]

r = off["racer"]
assert r["mostCurlRings"] == 0, r   # never scraped
assert r["jumps"] == 2, r           # jumped the narrow gap, then the wide one
assert r["state"] == "Fail", r
PY

# The autopilot plays through the pointer alone: its recorded input replays
# the same race, state for state.
"$bin" --headless --scene TestCourse --autopilot --seconds 20 --record "$tmp/auto.json" --dump-state "$tmp/a.json" >/dev/null
"$bin" --headless --scene TestCourse --input "$tmp/auto.json" --seconds 20 --dump-state "$tmp/b.json" >/dev/null
cmp "$tmp/a.json" "$tmp/b.json"
