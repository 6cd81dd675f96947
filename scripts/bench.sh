#!/usr/bin/env bash
# Runs every benchmark binary of the project and prints one table of figure,
# goal and measured value (median and worst), then the same as JSON. Build
# first (the default preset).
#   --instructions  also counts instructions of the measured stretches of the
#                   figures with goals, under callgrind (slow: minutes)
#   --only NAME     runs only the benchmark binaries whose name contains NAME
# BENCH_MIN_TIME sets the seconds per benchmark (default 0.2); benchmarks
# that fix their own time or iteration count keep it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${BENCH_BIN:-$root/build/default/bin}"
min_time="${BENCH_MIN_TIME:-0.2}"
instructions=0
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --instructions) instructions=1 ;;
    --only) only="${2:?--only needs a name}"; shift ;;
    *) echo "bench.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export BRINDLE_ASSETS="${BRINDLE_ASSETS:-$root/assets}"
shopt -s nullglob
found=0
for b in "$bin"/bench_*; do
  [ -x "$b" ] || continue
  name="$(basename "$b")"
  [[ -z "$only" || "$name" == *"$only"* ]] || continue
  found=1
  echo "bench.sh: $name" >&2
  if ! "$b" --benchmark_min_time="$min_time" --benchmark_format=json >"$out/$name.json" 2>"$out/$name.err"; then
    echo "bench.sh: $name failed (see its output below)" >&2
    tail -5 "$out/$name.err" >&2 || true
  fi
done
[ "$found" = 1 ] || { echo "bench.sh: no benchmark binaries in $bin" >&2; exit 1; }

# Instruction counts: one callgrind run per figure, collecting only inside
# the benchmark's counted stretches, a fixed number of them.
if [ "$instructions" = 1 ]; then
  command -v valgrind >/dev/null || { echo "bench.sh: --instructions needs valgrind" >&2; exit 1; }
  # binary | benchmark name | iterations
  while IFS='|' read -r binary benchmark iterations; do
    [ -x "$bin/$binary" ] || continue
    [[ -z "$only" || "$binary" == *"$only"* ]] || continue
    echo "bench.sh: instructions of $benchmark" >&2
    file="$out/cg.$(echo "$benchmark" | tr '/' '_')"
    if LD_BIND_NOW=1 BRINDLE_BENCH_ITERATIONS="$iterations" \
      valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$file" \
      "$bin/$binary" --benchmark_filter="^${benchmark}(/|\$)" >"$file.out" 2>"$file.err"; then
      total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p; s/^summary: *\([0-9]*\).*/\1/p' "$file" | head -1)
      echo "$benchmark ${total:-0} $iterations" >>"$out/instructions.txt"
    else
      echo "bench.sh: callgrind run of $benchmark failed" >&2
    fi
  done <<'LIST'
bench_scraping|BM_BareDifference/0|300
bench_scraping|BM_BareDifference/100|300
bench_scraping|BM_BareDifferenceKeptClipper/0|300
bench_scraping|BM_BareDifferenceKeptClipper/100|300
bench_scraping|BM_ExecuteClipOneBlock/0|300
bench_scraping|BM_ExecuteClipOneBlock/100|300
bench_course_size|BM_ScrapingFrame/TestCourse|180
bench_course_size|BM_ScrapingFrame/LongCourse3x|180
bench_course_size|BM_ScrapingFrame/Racers17|180
bench_level_load|BM_LoadToFirstFrame/TestCourse|3
bench_level_load|BM_LoadToFirstFrame/LongCourse3x|3
bench_level_load|BM_LoadToFirstFrame/Level[0-9]+|3
LIST
fi

python3 - "$out" <<'PY'
import glob, json, os, re, sys

folder = sys.argv[1]
runs = {}
for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError):
        continue
    for b in data.get("benchmarks", []):
        if "error_occurred" in b:
            continue
        name = b["name"]
        # A benchmark that reports aggregates only stands by its median run.
        if b.get("run_type", "iteration") == "aggregate":
            if b.get("aggregate_name") != "median":
                continue
            name = name[: -len("_median")]
        # Names without the runner's suffixes: BM_X/arg, not BM_X/arg/manual_time.
        name = re.sub(r"(/iterations:\d+|/repeats:\d+|/min_time:[\d.]+|/manual_time|/real_time)+$", "", name)
        runs[name] = b

counted = {}
ipath = os.path.join(folder, "instructions.txt")
if os.path.exists(ipath):
    for line in open(ipath):
        pattern, total, n = line.split()
        for name in runs:
            if re.fullmatch(pattern, name) and int(n) > 0:
                counted[name] = int(total) / int(n)

def find(pattern):
    """The one benchmark whose name matches the pattern, or None."""
    names = [n for n in runs if re.fullmatch(pattern, n)]
    return names[0] if names else None

def mean_us(b):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b["real_time"] * scale

def median_worst(name):
    """Median and worst in the benchmark's own unit: µs, ms or MB."""
    b = runs[name]
    for med, worst, unit in (("median_us", "worst_us", "us"), ("medianMs", "worstMs", "ms"),
                             ("median_mb", "worst_mb", "MB"), ("median_ms", "worst_ms", "ms")):
        if med in b:
            return b[med], b.get(worst), unit
    return mean_us(b), b.get("worst_us"), "us"

rows = []
def add(figure, goal, median, worst, unit, met, instructions=None):
    r = lambda v: None if v is None else round(v, 3)
    rows.append({"figure": figure, "goal": goal, "median": r(median), "worst": r(worst), "unit": unit,
                 "instructions": None if instructions is None else round(instructions, 3 if unit == "x" else None),
                 "met": None if met is None else bool(met)})

def measured(figure, name, goal="-", limit=None):
    """A row of one benchmark; met when its median is below limit (its unit)."""
    if name is None or name not in runs:
        add(figure, goal, None, None, "", None)
        return None
    med, worst, unit = median_worst(name)
    add(figure, goal, med, worst, unit, None if limit is None else med <= limit, counted.get(name))
    return med

def ratio(figure, goal, top, bottom, limit):
    """Median over median (and the instruction ratio), met when at most limit."""
    if top in runs and bottom in runs:
        a, b = median_worst(top)[0], median_worst(bottom)[0]
        value = a / b if b else None
        ins = counted[top] / counted[bottom] if top in counted and bottom in counted else None
        # Judged on instructions when counted: steadier on a shared machine.
        judged = ins if ins is not None else value
        add(figure, goal, value, None, "x", judged is not None and judged <= limit, ins)
    else:
        add(figure, goal, None, None, "x", None)

shown = set()
def use(*names):
    shown.update(n for n in names if n)
    return names[0] if len(names) == 1 else names

test, long3, crowd = use("BM_ScrapingFrame/TestCourse", "BM_ScrapingFrame/LongCourse3x", "BM_ScrapingFrame/Racers17")
measured("scraping frame, test course", test)
measured("scraping frame, 3x course", long3)
ratio("scraping frame, 3x course / test course", "<= 1.1", long3, test, 1.1)
measured("scraping frame, 17 racers", crowd, "< 250 us", 250)
for cuts, label in ((0, "fresh block"), (100, "after 100 cuts")):
    bare, kept, clip = use(f"BM_BareDifference/{cuts}", f"BM_BareDifferenceKeptClipper/{cuts}",
                           f"BM_ExecuteClipOneBlock/{cuts}")
    measured(f"bare difference, {label}", bare)
    measured(f"bare difference with a kept clipper, {label}", kept)
    measured(f"ExecuteClip, {label}", clip)
    ratio(f"ExecuteClip / bare difference, {label}", "<= 1.5", clip, bare, 1.5)
measured("load to first frame, test course", use("BM_LoadToFirstFrame/TestCourse"))
measured("load to first frame, 3x course", use("BM_LoadToFirstFrame/LongCourse3x"), "<= 20 ms", 20000 / 1000)
level = use(find(r"BM_LoadToFirstFrame/Level\d+"))
measured(f"load to first frame, longest level ({level.split('/')[-1] if level else 'none'})", level,
         "<= 20 ms", 20)
for name in sorted(n for n in runs if n.startswith("BM_RacePeakMemory/")):
    measured(f"peak memory, 90 s headless race, {name.split('/')[-1]}", use(name), "<= 50 MB", 50)
measured("retry to first frame (Level0)", use("BM_RetryToFirstFrame"), "< 500 ms", 500)
for name in ("BM_CourseDrawHeadless", "BM_CourseDrawWindow"):
    if name in runs:
        use(name)
        b = runs[name]
        kind = name[len("BM_CourseDraw"):].lower()
        add(f"draw calls per frame, {kind} race", "<= 30", b.get("draws_median"),
            b.get("draws_worst"), "", b.get("draws_worst", 1e9) <= 30)
        add(f"frame time, {kind} race (worst: p99)", "p99 <= 8 ms" if "Window" in name else "-",
            b.get("frame_ms_median"), b.get("frame_ms_p99"), "ms",
            b.get("frame_ms_p99", 1e9) <= 8 if "Window" in name else None)
if "BM_DrawTerrain" in runs:
    use("BM_DrawTerrain")
    d = runs["BM_DrawTerrain"].get("draw_calls")
    add("draw calls, 5,000 blocks and a growing curl", "<= 60", d, None, "", d is not None and d <= 60)
for name in sorted(runs):
    if name not in shown:
        measured(name, name)

w = max(len(r["figure"]) for r in rows)
fmt = lambda v: "-" if v is None else (f"{v:.3f}" if abs(v) < 1000 else f"{v:.0f}")
print(f"{'figure':<{w}}  {'goal':>11}  {'median':>10}  {'worst':>10}  {'unit':<4}  {'instructions':>12}  met")
for r in rows:
    met = "" if r["met"] is None else ("yes" if r["met"] else "NO")
    ins = "-" if r["instructions"] is None else (f"{r['instructions']:.2f}" if r["unit"] == "x" else f"{r['instructions']:,}")
    print(f"{r['figure']:<{w}}  {r['goal']:>11}  {fmt(r['median']):>10}  {fmt(r['worst']):>10}  {r['unit']:<4}  {ins:>12}  {met}")
print(json.dumps(rows, indent=1))
PY
