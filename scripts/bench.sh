#!/usr/bin/env bash
# Runs every benchmark binary briefly and prints one table of figure, goal
# and measured value, then the same as JSON. Build first (the default
# preset); BENCH_MIN_TIME sets the seconds per benchmark (default 0.2).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${BENCH_BIN:-$root/build/default/bin}"
min_time="${BENCH_MIN_TIME:-0.2}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export BRINDLE_ASSETS="${BRINDLE_ASSETS:-$root/assets}"
shopt -s nullglob
found=0
for b in "$bin"/bench_*; do
  [ -x "$b" ] || continue
  found=1
  name="$(basename "$b")"
  if ! "$b" --benchmark_min_time="${min_time}s" --benchmark_format=json >"$out/$name.json" 2>"$out/$name.err"; then
    # Older Google Benchmark takes the time without a unit.
    "$b" --benchmark_min_time="$min_time" --benchmark_format=json >"$out/$name.json" 2>"$out/$name.err" ||
      echo "bench.sh: $name failed (see its output)" >&2
  fi
done
[ "$found" = 1 ] || { echo "bench.sh: no benchmark binaries in $bin" >&2; exit 1; }
python3 - "$out" <<'PY'
import glob, json, os, sys

runs = {}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError):
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") == "iteration" and "error_occurred" not in b:
            runs[b["name"]] = b

def us(b, key=None):
    if key:
        return b.get(key)
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b["real_time"] * scale

def get(name, key=None):
    b = runs.get(name)
    return None if b is None else us(b, key)

# Figures with goals: (figure, goal text, value, unit, met?)
rows = []
def add(figure, goal, value, unit, ok):
    rows.append({"figure": figure, "goal": goal, "value": None if value is None else round(value, 3),
                 "unit": unit, "met": None if value is None or ok is None else bool(ok)})

test = get("BM_ScrapingFrame/TestCourse/manual_time", "median_us")
test_worst = get("BM_ScrapingFrame/TestCourse/manual_time", "worst_us")
long_ = get("BM_ScrapingFrame/LongCourse3x/manual_time", "median_us")
crowd = get("BM_ScrapingFrame/Racers17/manual_time", "median_us")
crowd_worst = get("BM_ScrapingFrame/Racers17/manual_time", "worst_us")
add("test course scraping frame, median", "-", test, "us", None)
add("test course scraping frame, worst", "-", test_worst, "us", None)
ratio = long_ / test if long_ and test else None
add("3x course / test course scraping frame (median)", "<= 1.1", ratio, "x", ratio is not None and ratio <= 1.1)
add("17 racers scraping frame, median", "< 250", crowd, "us", crowd is not None and crowd < 250)
add("17 racers scraping frame, worst", "-", crowd_worst, "us", None)
for cuts in (0, 100):
    bare = get(f"BM_BareDifference/{cuts}")
    clip = get(f"BM_ExecuteClipOneBlock/{cuts}/manual_time")
    r = clip / bare if clip and bare else None
    add(f"ExecuteClip / bare difference, after {cuts} cuts", "<= 1.5", r, "x", r is not None and r <= 1.5)
named = {"BM_ScrapingFrame/TestCourse/manual_time", "BM_ScrapingFrame/LongCourse3x/manual_time",
         "BM_ScrapingFrame/Racers17/manual_time"}
for name, b in sorted(runs.items()):
    if name not in named:
        add(name, "-", us(b), "us", None)

w = max(len(r["figure"]) for r in rows)
print(f"{'figure':<{w}}  {'goal':>8}  {'measured':>12}  met")
for r in rows:
    v = "n/a" if r["value"] is None else f"{r['value']:.3f} {r['unit']}"
    met = "" if r["met"] is None else ("yes" if r["met"] else "NO")
    print(f"{r['figure']:<{w}}  {r['goal']:>8}  {v:>12}  {met}")
print(json.dumps(rows, indent=1))
PY
