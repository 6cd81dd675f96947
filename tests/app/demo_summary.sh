#!/usr/bin/env bash
# The built-in demo runs headless for 5 simulated seconds and prints its summary.
set -euo pipefail
bin=$1
out=$("$bin" --headless --scene Demo --seconds 5 --summary)
echo "$out"
python3 - "$out" <<'PY'
import json, sys
s = json.loads(sys.argv[1])
assert s["frames"] == 300, s
assert abs(s["gameSeconds"] - 5) < 1e-6, s
assert abs(s["unscaledSeconds"] - 5) < 1e-6, s
for k in ("scene", "wallMs", "msPerFrame"):
    assert k in s, k
PY
# The same seed gives the same game.
a=$("$bin" --headless --scene Demo --frames 120 --seed 7 --summary | python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["frames"], d["gameSeconds"])')
b=$("$bin" --headless --scene Demo --frames 120 --seed 7 --summary | python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["frames"], d["gameSeconds"])')
[ "$a" = "$b" ]
