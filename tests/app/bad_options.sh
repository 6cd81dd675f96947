#!/usr/bin/env bash
# Bad command-line values and output paths: each row is the exit code and a
# line the run must print (on stderr, or on stdout for the runs that go on).
# Paths that cannot be written are refused before the game runs; a write
# that fails at exit (/dev/full) is reported and the exit is non-zero.
set -euo pipefail
bin=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

echo '{"objects":[{"name":"Still"}]}' > "$tmp/scene.json"
# 30 recorded frames of 0.1 s each, a touch at frame 2.
times=$(printf '0.1,%.0s' $(seq 29))0.1
cat > "$tmp/replay.json" <<JSON
{"screen": {"width": 540, "height": 960},
 "events": [{"frame": 2, "type": "down", "x": 10, "y": 10}],
 "frameTimes": [$times]}
JSON
echo '{"screen": {"width": 2147483648, "height": 960}, "events": []}' > "$tmp/wide.json"
echo '{"events": [{"frame": 1, "type": "down", "x": 1, "y": 1, "source": "touch", "id": 4294967296}]}' > "$tmp/id.json"
printf '{"events": [\n  {"frame": 1, "type": "down", "x": 1,\n   "y": 1e400}]}\n' > "$tmp/huge.json"
# Another program's database, and a shared one in WAL mode holding our table.
sqlite3 "$tmp/other.db" "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);"
sqlite3 "$tmp/wal.db" "PRAGMA journal_mode=WAL; CREATE TABLE scores (name TEXT);
  CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);" >/dev/null

# exit | stream | the line expected | options (after --headless --summary, and
# --scene FILE unless the row names one)
rows=(
  "2|err|brindle: --dump-state: cannot write '/nonexistent/x.json': no folder '/nonexistent'|--frames 3 --dump-state /nonexistent/x.json"
  "2|err|brindle: --dump-state: cannot write '$tmp': it is a folder|--frames 3 --dump-state $tmp"
  "2|err|brindle: --record: cannot write '/nonexistent/r.json': no folder '/nonexistent'|--frames 3 --record /nonexistent/r.json"
  "2|err|brindle: --screenshot: cannot write '$tmp': it is a folder|--frames 3 --screenshot $tmp"
  "2|err|brindle: --audio-out: cannot write '/nonexistent/a.wav': no folder '/nonexistent'|--frames 3 --audio-out /nonexistent/a.wav"
  "2|err|brindle: --voice-log: cannot write '$tmp': it is a folder|--frames 3 --voice-log $tmp"
  "2|err|brindle: --dump-state: cannot write '/dev/full'|--frames 3 --dump-state /dev/full"
  "2|err|brindle: --record: /dev/full: write failed|--frames 3 --record /dev/full"
  "2|err|brindle: --voice-log: cannot write '/dev/full'|--frames 3 --voice-log /dev/full"
  "2|err|brindle: --audio-out: cannot write '/dev/full'|--frames 3 --audio-out /dev/full"
  "2|err|--seconds: 'nan' is not a number of seconds from 0 to 31536000 (a year)|--seconds nan"
  "2|err|--seconds: 'inf' is not a number of seconds from 0 to 31536000 (a year)|--seconds inf"
  "2|err|--seconds: '-1' is not a number of seconds from 0 to 31536000 (a year)|--seconds -1"
  "2|err|--seconds: '1e308' is not a number of seconds from 0 to 31536000 (a year)|--seconds 1e308"
  "2|err|--frames: '-5' is not a frame count from 0 to 31536000000|--frames -5"
  "2|err|--frames: '100000000000000' is not a frame count from 0 to 31536000000|--frames 100000000000000"
  "2|err|--frames: '99999999999999999999' is not a frame count from 0 to 31536000000|--frames 99999999999999999999"
  "2|err|--fps: Value 0 not in range 1 to 1000|--frames 3 --fps 0"
  "2|err|--fps: Value nan not in range 1 to 1000|--frames 3 --fps nan"
  "2|err|--seed: '-1' is not a seed from 0 to 18446744073709551615|--frames 3 --seed -1"
  "2|err|--seed: '99999999999999999999' is not a seed from 0 to 18446744073709551615|--frames 3 --seed 99999999999999999999"
  "2|err|brindle: no scene with build index 99999999999999999999 in the build list|--frames 3 --scene 99999999999999999999"
  "0|out|\"frames\":30|--input $tmp/replay.json"
  "0|out|\"frames\":10|--input $tmp/replay.json --seconds 1"
  "0|out|\"frames\":5|--input $tmp/replay.json --frames 5"
  "2|err|brindle: $tmp/wide.json: input script: screen: \"width\" must be an integer from 1 to 32768|--input $tmp/wide.json"
  "2|err|brindle: $tmp/id.json: input script: events[0]: \"id\" must be an integer from -2147483648 to 2147483647|--input $tmp/id.json"
  "2|err|brindle: $tmp/huge.json:3: a number beyond the range of a double|--input $tmp/huge.json"
  "0|err|[error] preference store '$tmp/other.db': it is a database of something else (no table 'prefs'); the file is left as it is; preferences will not be kept in this run|--frames 3 --prefs $tmp/other.db"
  "0|out|\"frames\":3|--frames 3 --prefs $tmp/wal.db"
)
fails=0
for row in "${rows[@]}"; do
  IFS='|' read -r want stream line args <<<"$row"
  set +e
  # shellcheck disable=SC2086  # the options are words
  scene=(--scene "$tmp/scene.json"); [[ "$args" == *--scene* ]] && scene=()
  timeout 60 "$bin" --headless "${scene[@]}" --summary $args >"$tmp/out" 2>"$tmp/err"; rc=$?
  set -e
  # A message is a whole line; the summary is one JSON line that holds the figure.
  match=-qxF; [ "$stream" = out ] && match=-qF
  if [ "$rc" -ne "$want" ] || ! grep "$match" -- "$line" "$tmp/$stream"; then
    echo "FAIL [$args]: exit $rc (want $want), wanted on $stream: $line"
    sed 's/^/  err: /' "$tmp/err" | head -5; sed 's/^/  out: /' "$tmp/out" | head -2
    fails=$((fails + 1))
  fi
done
# A run refused at start writes none of its outputs.
[ ! -e /nonexistent ] || { echo "/nonexistent was made"; exit 1; }
[ -z "$(sqlite3 "$tmp/other.db" "SELECT name FROM sqlite_master WHERE name = 'prefs'")" ] ||
  { echo "FAIL: a table was added to another program's database"; fails=$((fails + 1)); }
[ "$(sqlite3 "$tmp/wal.db" "PRAGMA journal_mode")" = wal ] ||
  { echo "FAIL: a shared WAL database was switched to another journal"; fails=$((fails + 1)); }
[ "$fails" -eq 0 ] || { echo "$fails of ${#rows[@]} rows failed"; exit 1; }
echo ok
