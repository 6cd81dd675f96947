#!/usr/bin/python3
"""Plays the browser build in headless Chromium by touch and reports what it
saw: the page's console errors, frames, the user's racer before and after a
drag and a lift, the time between animation frames on Chromium's software
renderer, and a screenshot.

    python3 tools/web_play.py [--url URL] [--screenshot FILE] [--seconds S]

Serve build/web first (bash scripts/web.sh, or scripts/web_serve.py). Talks
to Chromium through the DevTools protocol (python3-websocket)."""
import argparse
import base64
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

WIDTH, HEIGHT = 540, 960


def session_cpu_seconds(sid):
    """CPU time (user + system) of the browser's processes by their kind
    (renderer: the page and the game; gpu-process: WebGL on SwiftShader),
    which the machine's load does not stretch as it does the frame intervals."""
    totals = {}
    tick = os.sysconf("SC_CLK_TCK")
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if int(fields[3]) != sid:  # the session id, after state, ppid, pgrp
            continue
        kind = re.search(r"--type=([a-z-]+)", cmd)
        kind = kind.group(1) if kind else "browser"
        totals[kind] = totals.get(kind, 0) + (int(fields[11]) + int(fields[12])) / tick
    return totals


class Page:
    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60)
        self.next_id = 0
        self.console = []

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self.on_event(msg)

    def on_event(self, msg):
        m = msg.get("method")
        if m == "Runtime.consoleAPICalled":
            p = msg["params"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in p["args"])
            self.console.append((p["type"], text))
        elif m == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            self.console.append(("exception", d.get("exception", {}).get("description", d.get("text"))))

    def eval(self, expr):
        r = self.call("Runtime.evaluate", expression=expr, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expr}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def status(self):
        s = self.eval("typeof brindleStatus === \"function\" ? brindleStatus() : null")
        return json.loads(s) if s else None

    def wait_frames(self, n, timeout=60):
        start = time.time()
        first = (self.status() or {}).get("frames", 0)
        while time.time() - start < timeout:
            s = self.status()
            if s and s["frames"] >= first + n:
                return s
            time.sleep(0.05)
        raise RuntimeError(f"fewer than {n} frames in {timeout} s; console: {self.console}")

    def touch(self, kind, x, y, finger=1):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": finger, "radiusX": 4, "radiusY": 4}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def tap_button(page, status, what):
    """Taps the button the game waits for (the page status gives its centre)."""
    b = (status or {}).get("button")
    if not b:
        print(f"no {what} button to tap")
        return False
    x, y = b[0] * WIDTH, b[1] * HEIGHT
    page.touch("touchStart", x, y)
    page.wait_frames(3)
    page.touch("touchEnd", 0, 0)
    page.wait_frames(3)
    print(f"tapped the {what} button at ({x:.0f}, {y:.0f})")
    return True


def tap_through(page, status, what, limit=8):
    """Taps the buttons the game waits for one after another (the start
    button, then the tutorial's OK and the targets of its lessons) until
    none waits; returns the last status and how many were tapped."""
    taps = 0
    while taps < limit and (status or {}).get("button"):
        if not tap_button(page, status, f"{what} ({taps + 1})"):
            break
        taps += 1
        status = page.wait_frames(45)
    return status, taps


def levels_played(status):
    return (status or {}).get("summary", {}).get("levels") or []


def play_to_a_win(page, url, seconds):
    """The autopilot races until a level is won; the panel's next button is
    tapped by touch the moment it is usable (the autopilot looks at a button
    for half a second first), and the next level must be played."""
    page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
              mobile=True)
    page.call("Page.navigate", url=url.split("?")[0] + "?autopilot")
    page.wait_frames(1, timeout=120)
    end = time.time() + seconds
    won = None
    while time.time() < end:
        s = page.status() or {}
        played = levels_played(s)
        if won is None and played and played[-1]["result"] == "win" and s.get("button"):
            won = played[-1]
            print("won", won["scene"], "in", round(won["seconds"], 1), "s; the panel waits")
            tap_button(page, s, "next (by touch)")
        elif won is not None:
            later = [p for p in played[len(played) - 1:] if p["scene"] != won["scene"]]
            if later:
                print("the next level was played:", later[-1]["scene"], later[-1]["result"])
                return True
        time.sleep(0.2)
    print("no win and next level within", seconds, "s; levels played:", levels_played(page.status()))
    return False


def racer(status):
    r = dict((status or {}).get("summary", {}).get("racer", {}))
    r["position"] = (status or {}).get("player")
    return r


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--url", default="http://127.0.0.1:8080/")
    ap.add_argument("--screenshot", default="")
    ap.add_argument("--seconds", type=float, default=6.0, help="how long to watch the frame times")
    ap.add_argument("--race-seconds", type=float, default=120.0,
                    help="how long to wait for the race to end (the level-end panel)")
    ap.add_argument("--win-seconds", type=float, default=0,
                    help="then, this long at most: the autopilot races the first level to a win "
                         "(it plays through the same pointer input); the win's panel is tapped "
                         "by touch and the next level must start (0: skip)")
    ap.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    a = ap.parse_args()

    profile = tempfile.mkdtemp(prefix="brindle-chromium-")
    port = 9300 + os.getpid() % 500
    browser = subprocess.Popen(
        [a.chromium, "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         f"--window-size={WIDTH},{HEIGHT}", f"--remote-debugging-port={port}", f"--user-data-dir={profile}",
         "--no-first-run", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        targets = None
        for _ in range(100):
            try:
                targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
                if any(t["type"] == "page" for t in targets):
                    break
            except OSError:
                pass
            time.sleep(0.1)
        page = Page(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                  mobile=True)
        t0 = time.time()
        page.call("Page.navigate", url=a.url)
        s = page.wait_frames(1, timeout=120)
        print(f"first frame after {time.time() - t0:.1f} s: {s['width']}x{s['height']}")
        s = page.wait_frames(60)
        # The start screen waits for a tap on its button, the first level's
        # tutorial for OK and a tap on each lesson's target.
        audio_state = "(Module.audioContext && Module.audioContext.state) || 'none'"
        print("sound before the first touch:", page.eval(audio_state))
        s, taps = tap_through(page, s, "start")
        started = taps > 0 and not s.get("button")
        sound = page.eval(audio_state)
        print("sound after it:", sound)
        print("racer at start:", json.dumps(racer(s)))
        # The opponents' crowd on the level's navigation mesh (Recast in the page).
        nav = page.eval("""(() => { const N = Module.brindleNav; if (!N) return null;
            let meshes = 0, agents = 0;
            for (const o of N.objects.values())
              if (o.crowd) agents += o.utils.getActiveAgentCount(o.crowd); else ++meshes;
            return [meshes, agents]; })()""")
        print("navigation meshes and crowd agents:", nav)
        navigating = bool(nav) and nav[0] >= 1 and nav[1] >= 1

        # Frame times: the page's animation frame intervals and the game's CPU share.
        page.eval("Module.frameIntervals.length = 0; Module.frameCpuMs.length = 0")
        cpu0 = session_cpu_seconds(browser.pid)
        time.sleep(a.seconds)
        cpu1 = session_cpu_seconds(browser.pid)
        iv = page.eval("Array.from(Module.frameIntervals)")
        cpu = page.eval("Array.from(Module.frameCpuMs)")

        def figures(v):
            v = sorted(v)
            return (f"median {statistics.median(v):.1f} ms, 95th {v[int(0.95 * (len(v) - 1))]:.1f} ms, "
                    f"worst {v[-1]:.1f} ms")

        print(f"frame interval over {len(iv)} frames: {figures(iv)}")
        print(f"game CPU per frame (update + drawing calls) over {len(cpu)} frames: {figures(cpu)}")
        per = {k: 1000 * (v - cpu0.get(k, 0)) / max(1, len(iv)) for k, v in cpu1.items()}
        print("Chromium's CPU time per frame by process: " +
              ", ".join(f"{k} {v:.1f} ms" for k, v in sorted(per.items()) if v >= 0.05) +
              f" (load average {os.getloadavg()[0]:.0f})")

        # The race waits at the first opponent for a throw: a tap and a lift.
        x, y = WIDTH * 0.5, HEIGHT * 0.7
        page.touch("touchStart", x, y)
        page.wait_frames(5)
        page.touch("touchEnd", 0, 0)
        s = page.wait_frames(90)
        print("after the first lift (a throw):", json.dumps(racer(s)))
        if a.screenshot:
            shot = page.call("Page.captureScreenshot", format="png")
            with open(a.screenshot, "wb") as f:
                f.write(base64.b64decode(shot["data"]))
            print("screenshot (racing, after the throw):", a.screenshot)
        # Then a drag to the right steers right, and its lift throws again.
        before = racer(s)
        page.touch("touchStart", x, y)
        for i in range(1, 16):
            page.touch("touchMove", x + i * 2, y)
            time.sleep(0.03)
        s = page.wait_frames(60)
        held = racer(s)
        page.touch("touchEnd", 0, 0)
        s = page.wait_frames(60)
        after = racer(s)
        print("dragging right, from", before["position"], "to", held["position"])
        print("after the second lift:", json.dumps(after))
        print("status:", json.dumps({k: v for k, v in s.items() if k != "summary"}))
        steered = held["position"][0] > before["position"][0] + 0.1
        print("a drag to the right steered right:", steered)

        # Held to the end of the race (a win at the finish or a fall): the
        # level-end panel comes up; its button goes on.
        page.touch("touchStart", x, y)
        end = time.time() + a.race_seconds
        last_state = None
        while time.time() < end and not (page.status() or {}).get("button"):
            st = racer(page.status()).get("state")
            if st != last_state:
                print("racer state:", st)
                last_state = st
            time.sleep(0.5)
        page.touch("touchEnd", 0, 0)
        s = page.wait_frames(30)
        panel = bool(s.get("button"))
        print(f"the level-end panel came up: {panel}", json.dumps(racer(s)))
        went_on = False
        if panel:
            before_next = s
            if tap_button(page, s, "next"):
                s = page.wait_frames(120)
                # The panel is gone: no button waits, or the next level's start one.
                went_on = s.get("button") != before_next.get("button")
                print("after next:", json.dumps(racer(s)), "waiting button:", s.get("button"))

        # The phone turns (and has a pixel ratio of 3): the drawing buffer follows
        # the page, at most 2 pixels per CSS pixel, a portrait column on the wide page.
        page.call("Emulation.setDeviceMetricsOverride", width=HEIGHT, height=WIDTH, deviceScaleFactor=3,
                  mobile=True)
        turned = page.wait_frames(10)
        print(f"turned to {HEIGHT}x{WIDTH} at ratio 3: drawing {turned['width']}x{turned['height']}")
        resized = (turned["width"], turned["height"]) == (round(WIDTH * 0.75) * 2, WIDTH * 2)

        won_on = True
        if a.win_seconds > 0:
            won_on = play_to_a_win(page, a.url, a.win_seconds)

        errors = [c for c in page.console if c[0] in ("error", "exception")]
        print("console errors:", errors if errors else "none")
        print("status errors (the world's error count):", s.get("errors"))
        return 1 if errors or s.get("errors") or sound != "running" or not navigating or not won_on or not started or not panel or not went_on or not steered or after.get("throws", 0) < 1 or not resized else 0
    finally:
        os.killpg(browser.pid, signal.SIGTERM)
        browser.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
