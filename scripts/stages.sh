# Timed stages for the test command and the stage scripts it calls:
#   source scripts/stages.sh
#   stage NAME COMMAND [ARGS...]
# runs COMMAND, prints its wall time ("stage NAME: 123 s") and stops the
# script with COMMAND's status when it fails. At exit the script prints
# every stage's time and the total, failed or not, so a slow or failed run
# shows where its time went.
stage_now() { # seconds since the epoch, with a decimal point whatever the locale
  local t=$EPOCHREALTIME
  echo "${t/,/.}"
}
stage_report=()
stage_start_all=$(stage_now)

stage_seconds() { # start end: the seconds between them, to a tenth
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'
}

stage() {
  local name=$1
  shift
  echo "== stage $name: $*"
  local start status=0
  start=$(stage_now)
  "$@" || status=$?
  local took
  took=$(stage_seconds "$start" "$(stage_now)")
  if [ "$status" -eq 0 ]; then
    stage_report+=("$(printf '%-12s %8s s' "$name" "$took")")
    echo "== stage $name: $took s"
  else
    stage_report+=("$(printf '%-12s %8s s  (failed, status %d)' "$name" "$took" "$status")")
    echo "== stage $name: failed (status $status) after $took s"
    exit "$status"
  fi
}

stage_summary() {
  local status=$?
  echo "== stage times (wall):"
  local line
  for line in "${stage_report[@]}"; do echo "   $line"; done
  printf '   %-12s %8s s\n' total "$(stage_seconds "$stage_start_all" "$(stage_now)")"
  return "$status"
}
trap stage_summary EXIT
