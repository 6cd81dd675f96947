#!/usr/bin/env bash
# --check holds fields to their declared limits: a number outside a field's
# slider range and a read-only field set in a file are errors (exit 2) that
# name the file, the object and the field; values inside the range pass.
set -euo pipefail
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

cat > "$tmp/good.json" <<'JSON'
{"objects":[{"name":"View","components":[{"type":"PavEndGameView","fields":{"colorFailed":[1,0,0,1]}},
  {"type":"KelContinuousCanvasGroupFadeInOutEffect","fields":{"fadeInDuration":0.25}}]}]}
JSON
cat > "$tmp/range.json" <<'JSON'
{"objects":[{"name":"View","components":[{"type":"PavEndGameView","fields":{"colorFailed":[1.5,0,0,1]}}]}]}
JSON
cat > "$tmp/readonly.json" <<'JSON'
{"objects":[{"name":"Camera","components":[{"type":"KelTargetPositionFollower","fields":{"velocity":[0,0,0]}}]}]}
JSON

"$bin" --check "$tmp/good.json" | grep -q "good.json: ok"

set +e
out=$("$bin" --check "$tmp/range.json" "$tmp/readonly.json"); rc=$?
set -e
echo "$out"
[ "$rc" -eq 2 ] || { echo "exit $rc, want 2"; exit 1; }
echo "$out" | grep -q "range.json.*View.*colorFailed.*1.5 is outside the range \[0, 1\]"
echo "$out" | grep -q "readonly.json.*Camera.*velocity.*read-only"
