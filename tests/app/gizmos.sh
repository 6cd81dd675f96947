#!/usr/bin/env bash
# Gizmos show in a headless screenshot only with --gizmos: without it a
# scene with a sphere drawer gives the very picture of the same scene
# without the drawer; with it the picture differs.
set -euo pipefail
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

scene() {  # $1: extra components of the drawer's object
  cat <<JSON
{"objects":[
 {"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,1,-6]},
  "components":[{"type":"Camera","fields":{"fieldOfView":55}}]},
 {"name":"Sun","transform":{"rotation":[50,30,0]},"components":[{"type":"Light"}]},
 {"name":"Marker","transform":{"position":[0,1,0]},"components":[$1]}]}
JSON
}
scene '{"type":"KelSphereGizmosDrawer","fields":{"_radius":2,"_color":[1,0,0,1]}},
       {"type":"KelLineDrawerOnPositionsGizmos","fields":{"positions":[[1,-3,0]]}}' > "$tmp/with.json"
scene '' > "$tmp/without.json"

shot() {  # $1: scene, $2: png, then options
  local s=$1 out=$2; shift 2
  "$bin" --headless --scene "$s" --screenshot "$out" --screenshot-frame 3 --prefs "$tmp/p.db" "$@" > /dev/null
}
shot "$tmp/with.json" "$tmp/with-off.png"
shot "$tmp/without.json" "$tmp/without-off.png"
shot "$tmp/with.json" "$tmp/with-on.png" --gizmos
shot "$tmp/without.json" "$tmp/without-on.png" --gizmos

cmp -s "$tmp/with-off.png" "$tmp/without-off.png" || { echo "a gizmo was drawn without --gizmos"; exit 1; }
cmp -s "$tmp/without-off.png" "$tmp/without-on.png" || { echo "--gizmos changed a scene without drawers"; exit 1; }
if cmp -s "$tmp/with-on.png" "$tmp/without-on.png"; then echo "no gizmo drawn with --gizmos"; exit 1; fi
echo ok
