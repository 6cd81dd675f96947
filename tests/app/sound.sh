#!/usr/bin/env bash
# What a player hears, end to end: the autopilot's race as a voice log and a
# WAV file (the same bytes on every run), the sign pops at their pitches, the
# win jingle, five racers scraping at once without a clipped sample; a fall
# into the water splashes; --mute and a stored "SoundOn" of 0 are silent.
set -euo pipefail
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
run() { "$bin" --headless --scene TestCourse --prefs "$tmp/prefs.db" "$@"; }

race=$(run --autopilot --seconds 30 --summary --audio-out "$tmp/a.wav" --voice-log "$tmp/a.json")
echo "$race"
run --autopilot --seconds 30 --audio-out "$tmp/b.wav" >/dev/null
cmp "$tmp/a.wav" "$tmp/b.wav"
run --autopilot --seconds 30 --mute --audio-out "$tmp/mute.wav" --voice-log "$tmp/mute.json" >/dev/null
off=$(run --input "$src/tests/data/course_off_surface.json" --seconds 20 --summary --voice-log "$tmp/off.json")
echo "$off"
python3 - "$tmp/prefs.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
assert db.execute("SELECT COUNT(*) FROM prefs WHERE key = 'SoundOn'").fetchone()[0] == 0, "--mute stores nothing"
db.execute("INSERT INTO prefs (key, value) VALUES ('SoundOn', 0)")
db.commit()
PY
run --autopilot --seconds 3 --audio-out "$tmp/off.wav" >/dev/null

python3 - "$race" "$off" "$tmp" <<'PY'
import array, json, math, sys, wave
race, off, tmp = json.loads(sys.argv[1]), json.loads(sys.argv[2]), sys.argv[3]

def voices(name):
    return json.load(open(f"{tmp}/{name}.json"))

def samples(name):
    with wave.open(f"{tmp}/{name}.wav") as w:
        assert (w.getnchannels(), w.getsampwidth()) == (2, 2), name
        return w.getframerate(), array.array("h", w.readframes(w.getnframes()))

log = voices("a")
started = lambda clip: [v for v in log["voices"] if v["clip"] == f"sounds/{clip}.wav"]
r = race["racer"]
assert r["state"] == "Success", r
assert len(started("win")) == 1 and not started("loss"), "the win jingle, once"
win = started("win")[0]["time"]
assert len(started("whoosh")) == r["throws"] >= 1, (len(started("whoosh")), r)
assert len(started("thud")) >= r["hits"] >= 1, (len(started("thud")), r)
assert len(started("music")) == 1

# The sign pops come after the win, one per sign reached, a semitone apart.
pops = started("pop")
assert len(pops) == int(race["unrollScore"]) >= 5, (len(pops), race["unrollScore"])
for k, p in enumerate(pops):
    assert p["time"] > win
    assert abs(p["pitch"] - 2 ** (k / 12)) < 1e-4, (k, p)

# Five racers scraping at once, and nothing clipped.
edges = []
for v in started("scrape"):
    edges += [(v["time"], 1), (v["end"] if v["end"] >= 0 else 1e9, -1)]
edges.sort()
most = now = 0
for _, d in edges:
    now += d
    most = max(most, now)
assert most == 5, most
assert log["peakVoices"] <= 24, log
rate, pcm = samples("a")
assert len(pcm) == 2 * 30 * rate, len(pcm)
peak = max(max(pcm), -min(pcm))
assert 3000 < peak < 32767, peak

# What the pops sound like: on a semitone grid, the strongest pitch in each
# pop's first 40 ms is its own (once the jingle has died away).
def power(first, n, hz):
    k, s1, s2 = 2 * math.cos(2 * math.pi * hz / rate), 0.0, 0.0
    for i in range(first, first + n):
        s1, s2 = pcm[2 * i] / 32768 + k * s1 - s2, s1
    return s1 * s1 + s2 * s2 - k * s1 * s2
grid = [523.25 * 2 ** (s / 12) for s in range(-8, 30)]
checked = 0
for k, p in enumerate(pops):
    if p["time"] < win + 1.0:
        continue
    first = int(p["time"] * rate)
    best = max(range(len(grid)), key=lambda g: power(first, rate // 25, grid[g]))
    assert best - 8 == k, f"pop {k + 1} sounds {best - 8 - k} semitones off"
    checked += 1
assert checked >= 5, checked

# Muted, the same race is silent and its voices the same.
rate, quiet = samples("mute")
assert len(quiet) == len(pcm) and max(quiet) == 0 and min(quiet) == 0
assert [v["clip"] for v in voices("mute")["voices"]] == [v["clip"] for v in log["voices"]]
# Stored off, a run is silent too.
_, stored = samples("off")
assert max(stored) == 0 and min(stored) == 0

# Off the surface: two jumps, then the water at the wide gap.
o = off["racer"]
assert o["state"] == "Fail" and o["jumps"] == 2, o
olog = voices("off")["voices"]
jumps = sorted(v["time"] for v in olog if v["clip"] == "sounds/jump.wav")
splashes = [v["time"] for v in olog if v["clip"] == "sounds/splash.wav"]
assert len(jumps) >= 2, jumps
assert splashes and max(splashes) > jumps[1], (jumps, splashes)
PY
echo "ok"
