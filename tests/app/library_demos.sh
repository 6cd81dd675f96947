#!/usr/bin/env bash
# The library demos run headless for 10 s with their scripted input, raise no
# callback error and show their pieces working: the runner and the glider
# steered, swipes each way; drawn lines fallen onto the ground; three walkers
# reaching targets, the weaving one deflecting; the camera close behind its
# walker, the line on it and the block turned within its limits.
set -euo pipefail
bin=$1
src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
run() {
  local scene=$1; shift
  "$bin" --headless --scene "$scene" --seconds 10 --summary "$@" >"$tmp/$scene.json" 2>"$tmp/$scene.err"
  if grep -qi "error" "$tmp/$scene.err"; then cat "$tmp/$scene.err"; exit 1; fi
}
"$bin" --check "$src"/assets/scenes/{character_modules,polyline,target_controllers,camera_follow}_demo.json \
  "$src/assets/templates/module_character.json" "$src/assets/animation/character_modules_controller.json" >/dev/null
run CharacterModulesDemo --input "$src/tests/data/character_modules_demo_input.json"
run PolylineDemo --input "$src/tests/data/polyline_demo_input.json"
run TargetControllersDemo
run CameraFollowDemo --input "$src/tests/data/camera_follow_demo_input.json"
python3 - "$tmp" <<'PY'
import json, math, sys
d = sys.argv[1]
def summary(scene):
    s = json.load(open(f"{d}/{scene}.json"))
    assert s["frames"] == 600, s
    return s

c = summary("CharacterModulesDemo")["characterModulesDemo"]
assert c["errors"] == 0, c
r, g = c["runner"], c["glider"]
# 1.5 u/s for 10 s from (-2.5, -6), turned right then back by the joystick.
assert 12 < math.hypot(r["x"] + 2.5, r["z"] + 6) <= 15.01, r
assert r["x"] > -2.5 + 3, ("the joystick turned it right", r)
assert r["moveSpeed"] > 0, r
assert g["yaw"] > 20 and g["x"] > 2.5 + 2, ("the sideways drag turned the glider right", g)
for k in ("Up", "Down", "Right"):
    assert c["swipes"].get(k, 0) >= 1, (k, c["swipes"])
assert c["vectorSwipes"] == 3, ("the joystick drag began over the UI", c)

p = summary("PolylineDemo")["polylineDemo"]
assert p["errors"] == 0 and p["strokes"] == 4, p
assert len(p["bodies"]) == 3, ("three lines and a tap", p)
assert [b["pieces"] for b in p["bodies"]] == [2, 1, 1], p
for b in p["bodies"]:
    assert b["startY"] - b["y"] > 4, ("fell", b)
    assert -3.6 < b["y"] < -2, ("lies on the ground, above y = -3.5", b)
    assert b["speed"] < 0.5, ("at rest", b)

t = summary("TargetControllersDemo")["targetControllersDemo"]
assert t["errors"] == 0, t
walkers = {w["controller"]: w for w in t["walkers"]}
for kind in ("KelRandomAITargetController", "KelSequentialRandomAITargetController", "DemoWeavingTargetController"):
    w = walkers[kind]
    assert w["reached"] >= 1 and w["walked"] > 20, w
assert walkers["DemoWeavingTargetController"]["deflectingFrames"] > 100, walkers
assert walkers["KelRandomAITargetController"]["deflectingFrames"] == 0

f = summary("CameraFollowDemo")["cameraFollowDemo"]
assert f["errors"] == 0, f
assert f["cameraLag"] < 2.5, ("damped, but close behind", f)
cam, walker = f["camera"], f["walker"]
assert abs(cam[1] - 9) < 0.5, f
assert len(f["line"]) == 2 and math.dist(f["line"][1][::2], walker[::2]) < 0.5, f
x, y, z = f["turned"]
assert 0 < y < 90 and (x <= 60 or x >= 330) and z == 0, ("turned within its limits", f)
PY

# The controllers draw from the world's seeded generator: the same seed walks
# the same way, another seed another way.
walk() { "$bin" --headless --scene TargetControllersDemo --seconds 6 --seed "$1" --summary |
  python3 -c 'import json,sys; print(json.load(sys.stdin)["targetControllersDemo"]["walkers"])'; }
a=$(walk 5); b=$(walk 5); c=$(walk 6)
[ "$a" = "$b" ] || { echo "seed 5 twice differs"; exit 1; }
[ "$a" != "$c" ] || { echo "seeds 5 and 6 walk the same"; exit 1; }
