#!/usr/bin/env bash
# State dumps load again and dump the same; the state hash tells runs apart
# by their course; --dump-every writes a line a dump; the test course holds
# under three shuffles of the components' order within a phase.
set -euo pipefail
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

# A dump of the running test course loads clean and dumps the same.
"$bin" --headless --scene TestCourse --autopilot --seconds 10 --seed 7 --dump-state "$tmp/a.json" >/dev/null
"$bin" --check "$tmp/a.json"
"$bin" --headless --scene "$tmp/a.json" --frames 0 --dump-state "$tmp/b.json" >/dev/null
cmp "$tmp/a.json" "$tmp/b.json"
python3 - "$tmp/a.json" <<'PY'
import json, sys
dump = json.load(open(sys.argv[1]))
text = json.dumps(dump)
assert '"unsaved"' not in text, "a run-time asset was not written"
blocks, meshes = [], []
def walk(o):
    for c in o["components"]:
        if c["type"] == "DestructibleBlock": blocks.append(c["fields"]["polygons"])
        if c["type"] == "MeshFilter" and isinstance(c["fields"]["mesh"], dict): meshes.append(c["fields"]["mesh"]["inline"])
    for ch in o["children"]: walk(ch)
for o in dump["objects"]: walk(o)
assert blocks and meshes, (len(blocks), len(meshes))
# Scraped blocks hold more than their first square; points are integers.
assert any(len(p) != 1 or len(p[0]) != 4 for p in blocks)
assert all(isinstance(v, int) for p in blocks for path in p for pt in path for v in pt)
m = next(m for m in meshes if m.get("uvs"))
assert m["asset"] == "Mesh" and len(m["uvs"]) == len(m["vertices"]) and len(m["indices"]) % 3 == 0, m.keys()
PY

# A frame after the reload, the curls go on from the rings they were dumped
# with (a reloaded curl started over empty).
"$bin" --headless --scene "$tmp/a.json" --frames 1 --dump-state "$tmp/a1.json" >/dev/null
python3 - "$tmp/a.json" "$tmp/a1.json" <<'PY'
import json, sys
def curls(path):
    found = {}
    def walk(o, p):
        comps = {c["type"]: c for c in o["components"]}
        if "CurlMeshGenerator" in comps:
            mesh = comps["MeshFilter"]["fields"]["mesh"] if "MeshFilter" in comps else None
            rings = len(mesh["inline"]["vertices"]) // 4 if isinstance(mesh, dict) and "inline" in mesh else 0
            found[p + o["name"]] = (comps["CurlMeshGenerator"]["fields"]["theta"], rings)
        for ch in o["children"]: walk(ch, p + o["name"] + "/")
    for o in json.load(open(path))["objects"]: walk(o, "")
    return found
before, after = curls(sys.argv[1]), curls(sys.argv[2])
wound = {k: v for k, v in before.items() if v[0] > 0 and v[1] > 2}
assert wound, before
for k, (theta, rings) in wound.items():
    assert k in after and after[k][1] >= rings - 2 and after[k][0] > 0, (k, (theta, rings), after.get(k))
PY

# Same seed and input, same hash; one event a frame later, another hash.
python3 - "$src/tests/data/course_straight.json" "$tmp/later.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
up = next(e for e in d["events"] if e["type"] == "up")
up["frame"] += 1
json.dump(d, open(sys.argv[2], "w"))
PY
hash() { "$bin" --headless --scene TestCourse --seed 7 --input "$1" --seconds 6 --summary | python3 -c 'import json,sys; print(json.load(sys.stdin)["stateHash"])'; }
h1=$(hash "$src/tests/data/course_straight.json")
h2=$(hash "$src/tests/data/course_straight.json")
h3=$(hash "$tmp/later.json")
echo "$h1 $h2 $h3"
[[ $h1 =~ ^[0-9a-f]{16}$ ]]
[[ $h1 == "$h2" ]]
[[ $h1 != "$h3" ]]

# A line every 30 frames; the hash-only lines carry the same hashes, and the
# last frame's state is the state the run ends in.
"$bin" --headless --scene TestCourse --seed 7 --input "$src/tests/data/course_straight.json" --frames 90 \
  --dump-state "$tmp/every.jsonl" --dump-every 30 >/dev/null
"$bin" --headless --scene TestCourse --seed 7 --input "$src/tests/data/course_straight.json" --frames 90 \
  --dump-state "$tmp/hashes.jsonl" --dump-every 30 --dump-hash-only >/dev/null
"$bin" --headless --scene TestCourse --seed 7 --input "$src/tests/data/course_straight.json" --frames 89 \
  --dump-state "$tmp/frame89.json" >/dev/null
python3 - "$tmp/every.jsonl" "$tmp/hashes.jsonl" <<'PY'
import json, sys
full = [json.loads(l) for l in open(sys.argv[1])]
short = [json.loads(l) for l in open(sys.argv[2])]
assert [l["frame"] for l in full] == [30, 60, 90], [l["frame"] for l in full]
assert [l["stateHash"] for l in full] == [l["stateHash"] for l in short]
assert all(set(l) == {"frame", "stateHash"} for l in short)
assert len({l["stateHash"] for l in full}) == 3, "the course moves on between dumps"
racers = [next(o for o in l["state"]["objects"] if o["name"] == "Racer") for l in full]
zs = [r["transform"]["position"][2] for r in racers]
assert zs[0] < zs[1] < zs[2], zs
PY

# The test course under three shuffles of the order within each phase: the
# user's racer still finishes and no callback fails.
for seed in 1 2 3; do
  out=$("$bin" --headless --scene TestCourse --autopilot --seconds 30 --seed 7 --summary --shuffle-components "$seed")
  python3 - "$out" <<'PY'
import json, sys
s = json.loads(sys.argv[1])
assert s["racer"]["state"] in ("Success", "Lost"), s["racer"]
assert s["callbackErrors"] == 0, s
PY
done

# --dump-every needs the file to write.
if "$bin" --headless --scene TestCourse --frames 2 --dump-every 1 2>"$tmp/err"; then exit 1; fi
grep -q -- "--dump-state" "$tmp/err"

# An opponent dumped while it falls beside the road (its racer off the
# navigation mesh, its agent still on it) loads back the same: every later
# hash matches the run that went on, and neither run reports an error (a
# reloaded agent placed where its racer falls would be off the mesh). The
# dump is taken on a physics step (30 frames at 60 fps are 25 steps of
# 0.02 s): the time the clock carries towards the next step is not state.
fix=$src/tests/data/opponent_falls.json
"$bin" --headless --scene "$fix" --frames 30 --dump-state "$tmp/falling.json" >/dev/null
"$bin" --headless --scene "$fix" --frames 100 --summary --dump-state "$tmp/went_on.jsonl" --dump-every 5 \
  --dump-hash-only >"$tmp/went_on.out" 2>"$tmp/went_on.err"
"$bin" --headless --scene "$tmp/falling.json" --frames 70 --summary --dump-state "$tmp/reloaded.jsonl" \
  --dump-every 5 --dump-hash-only >"$tmp/reloaded.out" 2>"$tmp/reloaded.err"
cat "$tmp/went_on.err" "$tmp/reloaded.err"
python3 - "$tmp/falling.json" "$tmp/went_on.jsonl" "$tmp/reloaded.jsonl" "$tmp/went_on.out" "$tmp/reloaded.out" <<'PY'
import json, sys
dump = json.load(open(sys.argv[1]))
o = next(o for o in dump["objects"] if o["name"] == "Opponent 1")
x, y, _ = o["transform"]["position"]
assert x > 3.2 and y < -0.2, o["transform"]                 # beside the road (|x| <= 3), falling
comps = {c["type"]: c for c in o["components"]}
agent = comps["NavMeshAgent"]["fields"]
assert abs(agent["nextPosition"][0]) <= 3, agent            # its agent still on the road
assert comps["PlayerMovementController"]["enabled"], comps["PlayerMovementController"]
went = {l["frame"]: l["stateHash"] for l in map(json.loads, open(sys.argv[2]))}
back = {l["frame"] + 30: l["stateHash"] for l in map(json.loads, open(sys.argv[3]))}
assert sorted(back) == list(range(35, 101, 5)), sorted(back)
diff = [f for f in back if back[f] != went[f]]
assert not diff, f"the reloaded state differs from frame {diff[0]} on"
for out in sys.argv[4:6]:
    s = json.loads(open(out).read())
    assert s["callbackErrors"] == 0, s
    assert "opponents" not in s, s["opponents"]              # it came to rest in the water and was removed
PY
if grep -qi "error" "$tmp/went_on.err" "$tmp/reloaded.err"; then exit 1; fi

# The same on the test course: with seed 4, 15 s in, Opponent 3 is falling
# into the water of the second gap; reloaded, no agent reports itself off
# the mesh and no callback fails.
"$bin" --headless --scene TestCourse --autopilot --seconds 15 --seed 4 --dump-state "$tmp/course_falling.json" >/dev/null
python3 - "$tmp/course_falling.json" <<'PY'
import json, sys
o = next(o for o in json.load(open(sys.argv[1]))["objects"] if o["name"] == "Opponent 3")
assert o["transform"]["position"][1] < -1, o["transform"]     # below the road, in the water gap
PY
"$bin" --headless --scene "$tmp/course_falling.json" --frames 120 --summary >"$tmp/course_reloaded.out" 2>"$tmp/course_reloaded.err"
cat "$tmp/course_reloaded.err"
python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); assert s["callbackErrors"] == 0, s' "$tmp/course_reloaded.out"
if grep -qi "error" "$tmp/course_reloaded.err"; then exit 1; fi
