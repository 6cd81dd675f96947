#!/usr/bin/env bash
# The soak plays every shipped level with a few seeds and reports each
# level; it leaves no preference or analytics files behind, gives the same
# figures for the same seeds, and fails a level that no run finished.
set -euo pipefail
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/t"
export TMPDIR="$tmp/t" XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home"

out=$("$bin" --soak 3 --seed 11)
echo "$out"
again=$("$bin" --soak 2 --levels 2-3 --seed 12 | tail -1)
same=$("$bin" --soak 2 --levels 2-3 --seed 12 | tail -1)
set +e
"$bin" --soak 1 --levels 0 --seconds 2 >"$tmp/stuck.out" 2>"$tmp/stuck.err"; stuck=$?
"$bin" --soak 1 --levels 3-99 >/dev/null 2>"$tmp/range.err"; range=$?
set -e

python3 - "$out" "$again" "$same" "$src/assets/build.json" <<'PY'
import json, sys
out, again, same = sys.argv[1].splitlines(), sys.argv[2], sys.argv[3]
levels = [s["name"] for s in json.load(open(sys.argv[4]))["scenes"] if s["name"].startswith("Level")]
assert out[0].split()[:7] == ["level", "runs", "wins", "losses", "falls", "stuck", "crashes"], out[0]
soak = json.loads(out[-1])["soak"]
assert soak["runsPerLevel"] == 3 and soak["seed"] == 11, soak
rows = soak["levels"]
assert [r["level"] for r in rows] == levels and len(levels) >= 8, (rows, levels)
for r, line in zip(rows, out[1:]):
    assert line.split()[0] == r["level"] and int(line.split()[2]) == r["wins"], (line, r)
    assert r["runs"] == 3 and r["wins"] + r["losses"] + r["falls"] == 3, r   # every run finished
    assert r["stuck"] == 0 and r["crashes"] == 0 and r["errors"] == 0, r
    assert 0 < r["meanSeconds"] <= r["longestSeconds"] < 150, r
# Longer courses take longer.
assert rows[-1]["meanSeconds"] > rows[0]["meanSeconds"] * 1.3, rows
assert again == same, (again, same)
assert [r["level"] for r in json.loads(again)["soak"]["levels"]] == ["Level2", "Level3"], again
print("ok")
PY
[ "$stuck" -eq 1 ] || { echo "a soak where no run finished exited $stuck"; exit 1; }
grep -q "Level0: no run finished" "$tmp/stuck.err"
grep -q '"stuck":1' "$tmp/stuck.out"
[ "$range" -eq 2 ] || { echo "levels past the build list exited $range"; exit 1; }
grep -q "the build list has levels 0 to" "$tmp/range.err"
# Each run had its own folder for analytics files, removed with it; the
# preferences stayed in memory.
[ -z "$(ls -A "$tmp/t")" ] || { ls -R "$tmp/t"; exit 1; }
[ ! -e "$tmp/xdg" ] && [ ! -e "$tmp/home/.local" ] || { echo "files left in the user's data folder"; exit 1; }
echo "soak ok"
