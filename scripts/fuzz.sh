#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/fuzz_*.cpp, the fuzz preset) and runs them
# one after another for SECONDS in all, shared evenly among them. Prints per
# target the executions, the coverage libFuzzer reached (cov: edges, ft:
# features), the corpus size and what it found; a finding (crash, hang,
# leak, out of memory) is kept in $FUZZ_WORK/findings/<target>/ and the
# target goes on fuzzing for the rest of its time (at most 4 restarts).
#
#   scripts/fuzz.sh 3600                 an hour in all (in the background,
#                                        not in CI)
#   scripts/fuzz.sh 120 fuzz_clip        only the targets named
#
# The corpora grow in $FUZZ_WORK/corpus/<target> (default build/fuzz/work),
# seeded from assets/, tests/data and fuzz/seeds on every run. FUZZ_TIMEOUT
# is the seconds one input may take before it counts as a hang (20),
# FUZZ_SEED libFuzzer's seed (1). Exit status 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."

total=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
work=${FUZZ_WORK:-build/fuzz/work}
timeout=${FUZZ_TIMEOUT:-20}
seed=${FUZZ_SEED:-1}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
each=$(( total / ${#targets[@]} ))
[ "$each" -ge 1 ] || each=1

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

# The seeds of a target: the files of its kind that the project ships.
seeds() {
  case "$1" in
    fuzz_scene) ls assets/scenes/*.json assets/templates/*.json ;;
    fuzz_settings) ls assets/settings/*.json ;;
    fuzz_input_script) grep -l '"events"' tests/data/*.json ;;
  esac
  local own="fuzz/seeds/${1#fuzz_}"
  if [ -d "$own" ]; then find "$own" -type f; fi
}

# Targets that read JSON get its tokens and the file forms' keys.
dict_for() {
  case "$1" in
    fuzz_scene | fuzz_settings | fuzz_input_script | fuzz_json_record) echo "-dict=fuzz/json.dict" ;;
  esac
}

found_any=0
printf '%-18s %10s %8s %8s %7s %9s  %s\n' target executions cov ft corpus seconds findings
for t in "${targets[@]}"; do
  corpus="$work/corpus/$t"
  findings="$work/findings/$t"
  logs="$work/logs"
  mkdir -p "$corpus" "$findings" "$logs"
  while read -r f; do
    [ -z "$f" ] || cp -n "$f" "$corpus/seed_$(basename "$(dirname "$f")")_$(basename "$f")" || true
  done < <(seeds "$t")

  start=$(date +%s)
  deadline=$(( start + each ))
  executions=0
  found=()
  restarts=0
  last=""
  rm -f "$logs/$t".*.log
  while :; do
    left=$(( deadline - $(date +%s) ))
    [ "$left" -ge 1 ] || break
    log="$logs/$t.$restarts.log"
    set +e
    # The engine's log goes nowhere (close_fd_mask=2); libFuzzer's own
    # lines and the sanitizers' reports still reach the log file.
    "build/fuzz/bin/$t" "$corpus" $(dict_for "$t") -max_total_time="$left" -timeout="$timeout" \
      -rss_limit_mb=2048 -seed="$seed" -print_final_stats=1 -close_fd_mask=2 \
      -artifact_prefix="$findings/" >"$log" 2>&1
    rc=$?
    set -e
    run=$(sed -n 's/^stat::number_of_executed_units: \([0-9]*\)/\1/p' "$log" | tail -1)
    line=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
    # (A run cut short may not print its final figures: its last status line counts.)
    [ -n "$run" ] || run=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$line")
    executions=$(( executions + ${run:-0} ))
    [ -n "$line" ] && last="$line"
    [ "$rc" -eq 0 ] && break
    artifact=$(sed -n 's/.*Test unit written to \([^ ]*\).*/\1/p' "$log" | tail -1)
    found+=("${artifact:-exit $rc, see $log}")
    restarts=$(( restarts + 1 ))
    [ "$restarts" -le 4 ] || break
    seed=$(( seed + 1 ))
  done
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  size=$(find "$corpus" -type f | wc -l)
  summary="none"
  if [ ${#found[@]} -gt 0 ]; then
    summary="${found[*]}"
    found_any=1
  fi
  printf '%-18s %10s %8s %8s %7s %9s  %s\n' "$t" "$executions" "${cov:-?}" "${ft:-?}" "$size" \
    "$(( $(date +%s) - start ))" "$summary"
done
exit "$found_any"
