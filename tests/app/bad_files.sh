#!/usr/bin/env bash
# The table of bad files: every row of tests/data/bad_files/cases.tsv is a
# file the game must refuse (or survive) with a given exit code and message.
# A row fails on a wrong exit code, a message that does not match, a crash
# signal, a sanitizer report or a time-out (a hang is a failure).
#   bad_files.sh BRINDLE SOURCE_DIR [CASE...]   (no CASE: every row)
set -uo pipefail
bin=$1
src=$2
shift 2
only=("$@")
data=$src/tests/data/bad_files
limit=${BAD_FILES_TIMEOUT:-20}  # seconds per row
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The small files, with @DIR@ standing for the folder they are copied to (so
# that files can name each other); then the large ones, made here.
for f in "$data"/*.json; do
  sed "s|@DIR@|$tmp|g" "$f" >"$tmp/$(basename "$f")"
done
python3 "$data/make_large.py" "$tmp" || { echo "FAIL: make_large.py"; exit 1; }
echo '{"objects":[{"name":"Still"}]}' >"$tmp/still_scene.json"
mkdir -p "$tmp/out"
# The sanitizers reserve address space of their own: no memory cap with them.
sanitized=$(ldd "$bin" 2>/dev/null | grep -c libasan || true)

run_case() {  # mode file -> the command's exit code; output in $tmp/log
  local mode=$1 file=$2
  local -a cmd
  case $mode in
    check) cmd=("$bin" --check "$file") ;;
    run) cmd=("$bin" --headless --scene "$file" --frames 3 --dump-state "$tmp/out/dump.json") ;;
    input) cmd=("$bin" --headless --scene "$tmp/still_scene.json" --frames 3 --input "$file") ;;
    template)
      printf '{"objects":[{"name":"Instance","template":"%s"}]}\n' "$file" >"$tmp/out/instance.json"
      cmd=("$bin" --headless --scene "$tmp/out/instance.json" --frames 3 --dump-state "$tmp/out/dump.json") ;;
    *) echo "unknown mode '$mode'" >"$tmp/log"; return 125 ;;
  esac
  (
    # A file read without end must fail here, not take the machine's memory.
    [ "$sanitized" -gt 0 ] || ulimit -v 4000000
    exec timeout -k 5 "$limit" "${cmd[@]}" </dev/null >"$tmp/log" 2>&1
  )
}

rows=0 fails=0
while IFS=$'\t' read -r name mode want regex; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $name "* ]]; then continue; fi
  rows=$((rows + 1))
  file=$tmp/${name%%:*}.json
  [ -e "$file" ] || [ -L "$file" ] || { echo "FAIL $name: no file $name.json"; fails=$((fails + 1)); continue; }
  run_case "$mode" "$file"
  rc=$?
  why=
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    why="timed out after ${limit}s"
  elif [ "$rc" -gt 128 ]; then
    why="killed by signal $((rc - 128))"
  elif grep -qE 'AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:' "$tmp/log"; then
    why="sanitizer report"
  elif [ "$rc" -ne "$want" ]; then
    why="exit $rc, want $want"
  elif ! grep -qE -- "$regex" "$tmp/log"; then
    why="no line matches /$regex/"
  fi
  if [ -n "$why" ]; then
    echo "FAIL $name ($mode): $why"
    head -c 2000 "$tmp/log" | head -8 | sed 's/^/    /'
    fails=$((fails + 1))
  fi
done <"$data/cases.tsv"

[ "$rows" -gt 0 ] || { echo "FAIL: no rows ran"; exit 1; }
[ "$fails" -eq 0 ] || { echo "$fails of $rows rows failed"; exit 1; }
echo "ok: $rows rows"
