#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/ (16-bit PCM mono WAV,
22050 Hz). Every sound is made from sines, noise and envelopes here, with a
fixed seed, so the files come out the same on every run.

    python3 tools/make_sounds.py            # writes assets/sounds/*.wav
    python3 tools/make_sounds.py --out DIR
"""

import argparse
import array
import math
import os
import random
import wave

RATE = 22050
TAU = 2 * math.pi

# The sign pop's fundamental; the game raises it a semitone per sign.
POP_HZ = 523.25


def seconds(n):
    return int(round(n * RATE))


def env_ad(i, n, attack, decay_power=1.0):
    """Linear attack over `attack` samples, then a decay to zero at n."""
    if i < attack:
        return i / attack
    return max(0.0, 1 - (i - attack) / max(1, n - attack)) ** decay_power


def lowpass(xs, cutoff_hz, passes=1, circular=False):
    """One-pole low-pass; circular runs it twice round so a loop has no seam."""
    a = math.exp(-TAU * cutoff_hz / RATE)
    out = list(xs)
    for _ in range(passes):
        y = 0.0
        if circular:
            for x in out:
                y = (1 - a) * x + a * y
        res = []
        for x in out:
            y = (1 - a) * x + a * y
            res.append(y)
        out = res
    return out


def highpass(xs, cutoff_hz, circular=False):
    low = lowpass(xs, cutoff_hz, circular=circular)
    return [x - l for x, l in zip(xs, low)]


def normalise(xs, peak):
    m = max(1e-9, max(abs(x) for x in xs))
    return [x * peak / m for x in xs]


def noise(rng, n):
    return [rng.uniform(-1, 1) for _ in range(n)]


def scrape(rng):
    # Gritty band of noise with a slow grain, a seamless 0.5 s loop.
    n = seconds(0.5)
    band = highpass(lowpass(noise(rng, n), 2600, circular=True), 500, circular=True)
    grain = lowpass(noise(rng, n), 30, circular=True)
    g = normalise(grain, 1.0)
    xs = [b * (0.75 + 0.25 * gg) for b, gg in zip(band, g)]
    return normalise(xs, 0.7)


def windup(rng):
    # A soft whirr: 165 Hz and its octave with a 5 Hz flutter; 0.6 s holds
    # whole cycles of each, so it loops without a seam.
    n = seconds(0.6)
    xs = []
    for i in range(n):
        t = i / RATE
        flutter = 0.8 + 0.2 * math.sin(TAU * 5 * t)
        xs.append(flutter * (math.sin(TAU * 165 * t) + 0.35 * math.sin(TAU * 330 * t)))
    air = lowpass(noise(rng, n), 900, circular=True)
    air = normalise(air, 0.25)
    return normalise([x + a for x, a in zip(xs, air)], 0.4)


def bridge(rng):
    # Laying the band: four soft wooden knocks per 0.8 s loop.
    n = seconds(0.8)
    xs = [0.0] * n
    for k in range(4):
        start = k * n // 4
        length = seconds(0.09)
        f = 240 if k % 2 == 0 else 210
        for i in range(length):
            t = i / RATE
            e = math.exp(-t * 45)
            xs[start + i] += e * (math.sin(TAU * f * t) + 0.4 * rng.uniform(-1, 1) * math.exp(-t * 120))
    return normalise(xs, 0.6)


def jump(rng):
    n = seconds(0.25)
    xs, phase = [], 0.0
    for i in range(n):
        f = 300 + 450 * (i / n) ** 0.7
        phase += TAU * f / RATE
        xs.append(env_ad(i, n, seconds(0.01), 1.5) * (math.sin(phase) + 0.2 * math.sin(2 * phase)))
    return normalise(xs, 0.6)


def fall(rng):
    # A falling whistle, dropping an octave and a half.
    n = seconds(0.5)
    xs, phase = [], 0.0
    for i in range(n):
        f = 880 * 2 ** (-1.5 * i / n)
        phase += TAU * f / RATE
        xs.append(env_ad(i, n, seconds(0.02), 1.2) * (math.sin(phase) + 0.15 * math.sin(3 * phase)))
    return normalise(xs, 0.5)


def whoosh(rng):
    # Noise swelling through a rising then falling band.
    n = seconds(0.35)
    raw = noise(rng, n)
    xs, y, yy = [], 0.0, 0.0
    for i, x in enumerate(raw):
        u = i / n
        cutoff = 400 + 2400 * math.sin(math.pi * u)
        a = math.exp(-TAU * cutoff / RATE)
        y = (1 - a) * x + a * y
        yy = (1 - a) * y + a * yy
        xs.append(yy * math.sin(math.pi * u) ** 1.5)
    return normalise(highpass(xs, 150), 0.7)


def thud(rng):
    n = seconds(0.3)
    xs, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 45 + 60 * math.exp(-t * 25)
        phase += TAU * f / RATE
        body = math.exp(-t * 14) * math.sin(phase)
        click = rng.uniform(-1, 1) * math.exp(-t * 180) * 0.5
        xs.append(body + click)
    return normalise(lowpass(xs, 1800), 0.9)


def splash(rng):
    n = seconds(0.7)
    raw = noise(rng, n)
    xs, y = [], 0.0
    for i, x in enumerate(raw):
        t = i / RATE
        cutoff = 300 + 3500 * math.exp(-t * 6)
        a = math.exp(-TAU * cutoff / RATE)
        y = (1 - a) * x + a * y
        xs.append(y * env_ad(i, n, seconds(0.015), 2.0))
    # A few bubbles: short rising blips.
    for k in range(5):
        start = seconds(0.12 + 0.09 * k + rng.uniform(0, 0.04))
        length = seconds(0.05)
        f0 = rng.uniform(500, 900)
        phase = 0.0
        for i in range(min(length, n - start)):
            phase += TAU * (f0 * (1 + i / length)) / RATE
            xs[start + i] += 0.25 * math.sin(phase) * math.sin(math.pi * i / length)
    return normalise(xs, 0.8)


def pop(rng):
    # A round pluck: the fundamental strong, a quiet octave, quick decay.
    n = seconds(0.16)
    xs = []
    for i in range(n):
        t = i / RATE
        e = env_ad(i, n, seconds(0.004)) * math.exp(-t * 18)
        xs.append(e * (math.sin(TAU * POP_HZ * t) + 0.25 * math.sin(TAU * 2 * POP_HZ * t)))
    return normalise(xs, 0.7)


def notes(seq, note_len, total, bright=0.3):
    n = seconds(total)
    xs = [0.0] * n
    for k, hz in enumerate(seq):
        start = seconds(k * note_len)
        length = min(n - start, seconds(note_len * (2.5 if k == len(seq) - 1 else 1.2)))
        for i in range(length):
            t = i / RATE
            e = env_ad(i, length, seconds(0.01), 1.3)
            xs[start + i] += e * (math.sin(TAU * hz * t) + bright * math.sin(TAU * 2 * hz * t)
                                  + 0.1 * math.sin(TAU * 3 * hz * t))
    return xs


def win(rng):
    # C major, rising to the octave.
    return normalise(notes([523.25, 659.25, 783.99, 1046.5], 0.13, 0.95), 0.7)


def loss(rng):
    # Falling through a minor triad, slower and darker.
    return normalise(notes([392.0, 311.13, 261.63, 196.0], 0.18, 1.1, bright=0.1), 0.6)


def click(rng):
    n = seconds(0.03)
    xs = []
    for i in range(n):
        t = i / RATE
        xs.append(math.exp(-t * 300) * (math.sin(TAU * 1800 * t) + 0.3 * rng.uniform(-1, 1)))
    return normalise(xs, 0.6)


def music(rng):
    # Two bars at 100 beats a minute (4.8 s): soft chord pads and a plucked
    # bass on each beat; every note ends inside the loop, so it has no seam.
    beat = 0.6
    n = seconds(8 * beat)
    xs = [0.0] * n
    chords = [[261.63, 329.63, 392.0], [220.0, 261.63, 329.63],
              [174.61, 220.0, 261.63], [196.0, 246.94, 293.66]]
    bass = [130.81, 110.0, 87.31, 98.0]
    for c, chord in enumerate(chords):
        start = seconds(c * 2 * beat)
        length = seconds(2 * beat)
        for i in range(length):
            t = i / RATE
            e = math.sin(math.pi * i / length) ** 2
            xs[start + i] += 0.18 * e * sum(math.sin(TAU * hz * t) for hz in chord)
        for b in range(2):
            bstart = start + seconds(b * beat)
            blen = seconds(beat * 0.9)
            for i in range(blen):
                t = i / RATE
                e = env_ad(i, blen, seconds(0.005)) * math.exp(-t * 5)
                xs[bstart + i] += 0.5 * e * math.sin(TAU * bass[c] * t)
    return normalise(xs, 0.5)


SOUNDS = {
    "scrape": scrape, "windup": windup, "bridge": bridge, "jump": jump, "fall": fall,
    "whoosh": whoosh, "thud": thud, "splash": splash, "pop": pop,
    "win": win, "loss": loss, "click": click, "music": music,
}


def write(path, xs):
    data = array.array("h", (max(-32767, min(32767, int(round(x * 32767)))) for x in xs))
    if data.itemsize != 2:
        raise SystemExit("16-bit samples needed")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())  # little-endian on every machine we build on


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--out", default=os.path.join(here, "..", "assets", "sounds"))
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for i, (name, make) in enumerate(SOUNDS.items()):
        path = os.path.join(args.out, name + ".wav")
        write(path, make(random.Random(1000 + i)))
        total += os.path.getsize(path)
    print(f"{len(SOUNDS)} sounds, {total // 1024} KiB in {os.path.normpath(args.out)}")


if __name__ == "__main__":
    main()
