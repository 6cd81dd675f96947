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
