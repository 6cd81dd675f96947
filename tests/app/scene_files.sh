#!/usr/bin/env bash
# The demo scene runs from the build list and from its path; --check and
# --dump-state behave as documented.
set -euo pipefail
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

"$bin" --headless --scene Demo --seconds 5 --summary | grep -q '"scene":"Demo"'
"$bin" --headless --scene "$src/assets/scenes/demo.json" --frames 10 --summary | grep -q '"frames":10'

"$bin" --check "$src/assets/scenes/demo.json" "$src/assets/templates/spark.json" "$src/assets/build.json"
echo '{"objects":[{"name":"A","components":[{"type":"Nope"}]}]}' > "$tmp/bad.json"
set +e
out=$("$bin" --check "$tmp/bad.json"); rc=$?
set -e
[ "$rc" -eq 2 ] || { echo "check exit $rc"; exit 1; }
echo "$out" | grep -q "object 'A': component 'Nope': unknown component type"

# Same seed, same dump.
"$bin" --headless --scene Demo --frames 90 --seed 3 --dump-state "$tmp/a.json" >/dev/null
"$bin" --headless --scene Demo --frames 90 --seed 3 --dump-state "$tmp/b.json" >/dev/null
cmp "$tmp/a.json" "$tmp/b.json"
grep -q '"DemoSpawner"' "$tmp/a.json"

# A level's dump holds several scenes (the boot scene's services, the level,
# the objects kept across loads): --check builds each as a scene file and
# names the scene of a fault; --scene takes one scene file, not such a dump.
"$bin" --headless --scene Level0 --frames 5 --dump-state "$tmp/level.json" >/dev/null
python3 - "$tmp/level.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert len(d["scenes"]) >= 2 and all("objects" in s for s in d["scenes"]), [s.get("scene") for s in d["scenes"]]
PY
"$bin" --check "$tmp/level.json" | grep -qx "$tmp/level.json: ok"
python3 - "$tmp/level.json" "$tmp/level_bad.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
def first_light(objs, path=""):
    for o in objs:
        p = path + o["name"]
        for c in o["components"]:
            if c["type"] == "Light": return p, c
        found = first_light(o["children"], p + "/")
        if found: return found
path, light = first_light(d["scenes"][1]["objects"])
light["fields"]["intensity"] = "bright"
json.dump(d, open(sys.argv[2], "w"))
print(path)
PY
set +e
out=$("$bin" --check "$tmp/level_bad.json"); rc=$?
set -e
echo "$out"
[ "$rc" -eq 2 ] || { echo "check exit $rc"; exit 1; }
echo "$out" | grep -q "level_bad.json: scene 1: object '[^']*': component 'Light': field 'intensity': "
if echo "$out" | grep -q ": ok$"; then exit 1; fi
if "$bin" --headless --scene "$tmp/level.json" --frames 1 2>"$tmp/err"; then exit 1; fi
grep -q 'a scene file is an object with an "objects" array' "$tmp/err"
