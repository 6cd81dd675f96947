#!/usr/bin/env bash
# The generator's proof end to end: one level generated per difficulty
# (seeds 8 to 15 give difficulties 0 to 7), each played by the autopilot
# with two seeds. Every run has to finish at the finish line within the
# time band, and the report says so level by level; a level that cannot
# be finished is rejected with its reason.
set -euo pipefail
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
export TMPDIR="$tmp" XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home"

python3 "$src/tools/make_test_course.py" --prove 8 --first-seed 8 --runs 2 --jobs 2 \
  --brindle "$bin" --report "$tmp/report.json" | tee "$tmp/summary.txt"
python3 - "$tmp/report.json" "$tmp/summary.txt" "$src/tools" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
summary = open(sys.argv[2]).read()
sys.path.insert(0, sys.argv[3])
import make_test_course as gen
levels = report["levels"]
assert report["runs"] == 2 and report["timeBand"] == [25.0, 60.0], report
assert sorted(e["level"] for e in levels) == list(range(8)), levels
for e in levels:
    assert e["verdict"] == "pass", e
    assert e["wins"] + e["losses"] == 2 and e["falls"] == 0 and e["stuck"] == 0, e
    assert 25 <= e["shortest"] <= e["longest"] <= 60, e
assert "proved 8 levels (2 runs each): 8 passed, 0 rejected" in summary, summary
# The verdict names the first reason a soak rejects.
row = {"wins": 1, "losses": 0, "falls": 1, "stuck": 0, "crashes": 0, "errors": 0,
       "shortestSeconds": 30, "longestSeconds": 40}
cases = [({}, "fell"), ({"falls": 0, "losses": 1}, "pass"), ({"falls": 0, "stuck": 1}, "stuck"),
         ({"falls": 0, "losses": 1, "shortestSeconds": 20}, "shorter than 25 s"),
         ({"falls": 0, "losses": 1, "longestSeconds": 61}, "longer than 60 s"),
         ({"errors": 2}, "crash or callback error")]
for change, words in cases:
    got = gen.verdict(dict(row, **change), 2)
    assert got.startswith(words), (change, got)
print("ok")
PY
echo "prove ok"
