#!/usr/bin/env bash
# The level loop end to end: from the boot scene the autopilot plays level 0,
# presses next when the panel opens and plays on; the store holds the
# advanced record and the events file one event per level played, in
# order. A relaunch continues at the saved level; starting in a level scene
# plays that level with the boot services beside it.
set -euo pipefail
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

loop=$("$bin" --headless --autopilot --seconds 300 --prefs "$tmp/p.db" --analytics "$tmp/a" --summary)
echo "$loop" | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["levels"])'
record=$(sqlite3 "$tmp/p.db" "select value from prefs where key = 'LevelInfo'")
user=$(sqlite3 "$tmp/p.db" "select value from prefs where key = 'UserInfo'")
echo "$record $user"
again=$("$bin" --headless --seconds 1 --prefs "$tmp/p.db" --analytics "$tmp/a2" --summary)
inLevel=$("$bin" --headless --autopilot --scene Level1 --seconds 60 --prefs "$tmp/q.db" --analytics "$tmp/b" --summary)

python3 - "$loop" "$record" "$user" "$tmp/a/events.jsonl" "$again" "$inLevel" "$tmp/b/events.jsonl" <<'PY'
import json, sys
loop, record, user = json.loads(sys.argv[1]), json.loads(sys.argv[2]), json.loads(sys.argv[3])
events = [json.loads(l) for l in open(sys.argv[4])]
again, in_level = json.loads(sys.argv[5]), json.loads(sys.argv[6])
level_events = [json.loads(l) for l in open(sys.argv[7])]

levels = loop["levels"]
assert levels[0]["scene"] == "Level0", levels
assert levels[0]["result"] == "win" and "multiplier" in levels[0], levels[0]
wins = sum(1 for l in levels if l["result"] == "win")
assert wins >= 2, levels                      # played on past level 0
# Each level follows the one before: the next after a win, the same after a loss.
order = ["Level%d" % n for n in range(8)]
for a, b in zip(levels, levels[1:]):
    i = order.index(a["scene"])
    expected = order[(i + 1) % len(order)] if a["result"] == "win" else a["scene"]
    assert b["scene"] == expected, (a, b)

# The advanced record: one advance per win, wrapping after the last level.
assert list(record) == ["CurrentLevelIndex", "FakeLevelIndex"], record
assert record["FakeLevelIndex"] == wins, (record, wins)
assert record["CurrentLevelIndex"] == wins % len(order), (record, wins)
assert user == {"UserName": "You"}, user

# One complete event per level won, one fail per level lost, in play order.
progression = [(e["status"], e["progression"]) for e in events if e["kind"] == "progression"]
assert len(progression) == len(events), events
expected = [(2 if l["result"] == "win" else 3, "Level-" + l["scene"][len("Level"):]) for l in levels]
assert progression == expected, (progression, expected)
assert progression[0] == (2, "Level-0"), progression

# A relaunch goes on at the saved level.
assert again["scene"] == "Level%d" % record["CurrentLevelIndex"], again

# Started in Level1: that level is played and reported as level 1.
first = in_level["levels"][0]
assert first["scene"] == "Level1", in_level["levels"]
assert (level_events[0]["status"], level_events[0]["progression"]) == (2 if first["result"] == "win" else 3, "Level-1")
print("ok")
PY

# The taps on start and next are pointer input like any other: the recorded
# session replays to the same state, through the next level.
"$bin" --headless --autopilot --seconds 55 --prefs "$tmp/r1.db" --analytics "$tmp/r1" --record "$tmp/rec.json" \
  --dump-state "$tmp/ra.json" >/dev/null
"$bin" --headless --input "$tmp/rec.json" --seconds 55 --prefs "$tmp/r2.db" --analytics "$tmp/r2" \
  --dump-state "$tmp/rb.json" >/dev/null
grep -q '"scene": "Level1"' "$tmp/ra.json" || { echo "the recorded run did not reach Level1"; exit 1; }
cmp "$tmp/ra.json" "$tmp/rb.json"
