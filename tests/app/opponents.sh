#!/usr/bin/env bash
# Opponents on the test course under the autopilot: each one that the
# player's throws left in the race finishes, having scraped a curl and
# bridged the gaps on boxes (one hit near a gap, its curl emptied, falls in
# and is gone); the seed picks their waypoints and the player's variation,
# so two seeds give two races and one seed the same race twice.
set -euo pipefail
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

one=$("$bin" --headless --scene TestCourse --autopilot --seconds 90 --seed 1 --summary)
echo "$one"
again=$("$bin" --headless --scene TestCourse --autopilot --seconds 90 --seed 1 --summary)
two=$("$bin" --headless --scene TestCourse --autopilot --seconds 90 --seed 2 --summary)
echo "$two"
python3 - "$one" "$again" "$two" <<'PY'
import json, sys
one, again, two = (json.loads(a) for a in sys.argv[1:4])
ops = one["opponents"]
names = [o["name"] for o in ops]
assert names == sorted(names) and set(names) <= {f"Opponent {i}" for i in range(1, 5)}, ops
assert len(ops) >= 3, ops                            # most stay in the race
assert one["racer"]["hits"] >= 4 - len(ops), one["racer"]   # the player knocked the rest out
for o in ops:
    assert o["state"] in ("Lost", "Success"), o      # through the finish
    assert o["mostCurlRings"] >= 40, o               # scraped a curl worth a bridge
    assert o["boxesLaid"] >= 3, o                    # and walked the wide gap on boxes
    assert o["distance"] > 100, o
    assert o["region"] >= 7, o                       # took a waypoint in every region up to the finish
assert one["racer"]["state"] == "Success", one["racer"]
assert one["opponents"] == again["opponents"] and one["racer"] == again["racer"], (one, again)
assert one["opponents"] != two["opponents"], "the seed changes nothing"
PY

# The same seed gives the same race, object for object.
"$bin" --headless --scene TestCourse --autopilot --seconds 20 --seed 3 --dump-state "$tmp/a.json" >/dev/null
"$bin" --headless --scene TestCourse --autopilot --seconds 20 --seed 3 --dump-state "$tmp/b.json" >/dev/null
"$bin" --headless --scene TestCourse --autopilot --seconds 20 --seed 4 --dump-state "$tmp/c.json" >/dev/null
cmp "$tmp/a.json" "$tmp/b.json"
if cmp -s "$tmp/a.json" "$tmp/c.json"; then echo "seeds 3 and 4 ran the same race"; exit 1; fi
