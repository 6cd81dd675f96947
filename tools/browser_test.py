#!/usr/bin/python3
"""The browser build tested as a phone player uses it: headless Chromium on
its software renderer, driven by touch through the DevTools protocol, against
build/web served on 127.0.0.1.

    python3 tools/browser_test.py [--web build/web] [--out DIR]

Checks, in order: the page loads and draws with no console error; frames
advance; a touch on the start button starts the level; a touch drag steers
the user's racer the way it goes (its position read back from the page's
window.brindleStatus()); a lift throws the curl; a screenshot shows the
course; after a win the saved progress is the same after a reload and in a
new tab once the old one is closed. Prints one line per check and exits 1
when any fails (the first failure stops the run: later checks build on it).
"""
import argparse
import base64
import json
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_play import HEIGHT, WIDTH, Page  # noqa: E402
import shrink_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Failed(Exception):
    pass


class TestPage(Page):
    """A page whose console also takes the browser's own log: failed loads,
    refused scripts."""

    def on_event(self, msg):
        if msg.get("method") == "Log.entryAdded":
            e = msg["params"]["entry"]
            if e.get("level") == "error":
                self.console.append(("error", f"{e.get('text')} {e.get('url', '')}".strip()))
            return
        super().on_event(msg)


START = time.time()


def check(name, ok, detail):
    print(f"{'ok  ' if ok else 'FAIL'} [{time.time() - START:5.1f} s] {name}: {detail}", flush=True)
    if not ok:
        raise Failed(f"{name}: {detail}")


class Browser:
    """Chromium with a profile of its own; the profile (and with it the
    page's IndexedDB) outlives a closed tab."""

    def __init__(self, chromium, profile):
        self.proc = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", f"--window-size={WIDTH},{HEIGHT}",
             "--remote-debugging-port=0", f"--user-data-dir={profile}", "--no-first-run",
             "--no-default-browser-check", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        # Chromium writes the port it took into the profile.
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while time.time() < deadline:
            try:
                with open(port_file) as f:
                    self.port = int(f.readline())
                json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/version"))
                return
            except (OSError, ValueError):
                time.sleep(0.1)
        self.close()
        raise Failed("Chromium did not start within 30 s")

    def targets(self):
        return json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))

    def page(self, target):
        page = TestPage(target["webSocketDebuggerUrl"])
        page.target = target["id"]
        for domain in ("Runtime", "Page", "Log"):
            page.call(f"{domain}.enable")
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                  deviceScaleFactor=1, mobile=True)
        return page

    def first_page(self):
        for _ in range(50):
            pages = [t for t in self.targets() if t["type"] == "page"]
            if pages:
                return self.page(pages[0])
            time.sleep(0.1)
        raise Failed("Chromium opened no page")

    def new_page(self):
        with urllib.request.urlopen(urllib.request.Request(
                f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")) as r:
            return self.page(json.load(r))

    def close_page(self, page):
        urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{page.target}").read()
        page.ws.close()

    def close(self):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.proc.wait()


class Game:
    """One page with the game, its console and its status."""

    def __init__(self, page):
        self.page = page

    def status(self):
        text = self.page.eval("typeof brindleStatus === 'function' ? brindleStatus() : null")
        return json.loads(text) if text else None

    def errors(self):
        # Log entries: failed loads and the browser's own complaints.
        return [c for c in self.page.console if c[0] in ("error", "exception")]

    def wait(self, what, test, timeout):
        deadline = time.time() + timeout
        while True:
            s = self.status()
            if s and test(s):
                return s
            if time.time() > deadline:
                check(what, False, f"not within {timeout:.0f} s; status {brief(s)}; "
                      f"console errors {self.errors() or 'none'}")
            time.sleep(0.05)

    def frames(self, n, timeout=30):
        first = (self.status() or {}).get("frames", 0)
        return self.wait(f"{n} frames", lambda s: s["frames"] >= first + n, timeout)

    def open(self, url, timeout=120):
        t0 = time.time()
        self.page.call("Page.navigate", url=url)
        s = self.wait("the first frame", lambda s: s["frames"] >= 1 and s["scene"], timeout)
        return s, time.time() - t0

    def touch(self, kind, x=0, y=0):
        self.page.touch(kind, x, y)

    def tap(self, s):
        x, y = s["button"][0] * WIDTH, s["button"][1] * HEIGHT
        self.touch("touchStart", x, y)
        self.frames(3)
        self.touch("touchEnd")
        self.frames(3)
        return x, y


def brief(s):
    if not s:
        return s
    return {k: v for k, v in s.items() if k not in ("summary", "frameMs", "renderMs", "drawCalls")}


def heading(game):
    """The user's racer's heading from two of its positions two frames
    apart: 0 along +z, positive towards +x. Also both positions."""
    a = game.status()["player"]
    b = game.frames(2)["player"]
    return math.atan2(b[0] - a[0], b[2] - a[2]), a, b


def throws(s):
    return s["summary"].get("racer", {}).get("throws", 0)


def decode_png(data):
    """RGB(A) rows of the screenshot (an 8-bit PNG without interlacing)."""
    try:
        return shrink_png.decode_png(data)
    except ValueError as e:
        raise Failed(f"unexpected screenshot: {e}")


def pixel(img, fx, fy):
    w, h, bpp, rows = img
    x, y = min(w - 1, int(fx * w)), min(h - 1, int(fy * h))
    return tuple(rows[y][x * bpp:x * bpp + 3])


def serve(web):
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "web_serve.py"),
                               "--host", "127.0.0.1", "--port", "0", web],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    if "http://" not in line:
        server.kill()
        raise Failed(f"the server did not start: {line!r}")
    return server, line[line.index("http://"):].strip()


def run(a, url):
    profile = tempfile.mkdtemp(prefix="brindle-browser-test-")
    browser = Browser(a.chromium, profile)
    try:
        game = Game(browser.first_page())

        # A first visit: a fresh profile, nothing saved.
        s, took = game.open(url)
        check("page loads", not game.errors() and s["errors"] == 0,
              f"first frame of '{s['scene']}' after {took:.1f} s, drawing {s['width']}x{s['height']}; "
              f"console errors {game.errors() or 'none'}, world errors {s['errors']}")
        f0 = s["frames"]
        s = game.frames(30)
        check("frames advance", s["frames"] >= f0 + 30, f"{f0} -> {s['frames']}")
        saved_at_start = s["level"]

        # The first level opens with its steer lesson: its OK and its targets
        # take a tap each once they have been shown a moment (an early tap
        # is ignored and given again).
        deadline = time.time() + 120
        while True:
            s = game.status()
            if not s["lesson"] and s["button"] and not s["started"]:
                break
            if time.time() > deadline:
                check("the lesson closes by touch", False, f"status {brief(s)}")
            if s["button"]:
                game.tap(s)
            game.frames(15)
        check("waits for start", not s["started"], f"on '{s['scene']}', start button at {s['button']}")
        before = s["pointerEvents"]
        x, y = game.tap(s)
        s = game.wait("start by touch", lambda s: s["started"], 10)
        # The game's touch handlers take the touch: the browser makes up no
        # mouse events from it (which would reach a game deaf to touches).
        got = s["pointerEvents"]
        check("a touch on start starts the level",
              s["started"] and s["player"] is not None and got["touch"] >= before["touch"] + 2
              and got["mouse"] == before["mouse"],
              f"tapped ({x:.0f}, {y:.0f}); racer at {s['player']}; the game took "
              f"{got['touch'] - before['touch']} touch and {got['mouse'] - before['mouse']} mouse events")

        # The racer runs into the throw lesson, which stops the race until a
        # lift: a press and a lift throw and let it go on. (A throw made
        # before the lesson shows would leave the race stopped there: how
        # far the racer gets in a number of frames depends on the frame
        # rate.)
        before = game.wait("the throw lesson", lambda s: s["throwLesson"], 30)
        game.touch("touchStart", WIDTH * 0.5, HEIGHT * 0.7)
        game.frames(5)
        game.touch("touchEnd")
        s = game.wait("a throw", lambda s: throws(s) > throws(before), 10)
        check("a lift throws", throws(s) == throws(before) + 1,
              f"throws {throws(before)} -> {throws(s)}, the curl had {before['curlRings']} rings")
        s = game.wait("the race going on after the throw lesson", lambda s: not s["throwLesson"], 10)

        # What is drawn as the racer runs on straight: the course, not a blank
        # or a one-colour canvas.
        game.frames(5)
        shot = base64.b64decode(game.page.call("Page.captureScreenshot", format="png")["data"])
        if a.out:
            os.makedirs(a.out, exist_ok=True)
            with open(os.path.join(a.out, "racing.png"), "wb") as f:
                f.write(shot)
        img = decode_png(shot)
        check_course_colours(img)

        # Running on: a drag right of where the finger came down turns the
        # racer right (towards +x on the course), then left of it turns it
        # back left. The heading is read from two positions a couple of
        # frames apart after each step of the drag; the finger moves on
        # until the heading has turned (how far a step turns the racer
        # depends on the frame rate), within a limit. The game reads the
        # finger once a frame: a press, then moves a frame apart.
        game.frames(10)
        cx, cy = WIDTH * 0.5, HEIGHT * 0.7
        game.touch("touchStart", cx, cy)
        game.frames(2)
        straight = heading(game)

        def drag(dxs, turned):
            h, at = None, 0
            for at in dxs:
                game.touch("touchMove", cx + at, cy)
                game.frames(1)
                h = heading(game)
                if turned(h):
                    break
            return h, at

        right, at = drag(range(8, 57, 8), lambda h: h[0] > straight[0] + 0.05)
        left, _ = drag(range(at - 8, at - 161, -8), lambda h: h[0] < right[0] - 0.05)
        check("a drag steers the racer its way",
              right[0] > straight[0] + 0.05 and right[2][0] > straight[2][0] and left[0] < right[0] - 0.05,
              f"heading {math.degrees(straight[0]):.0f} deg at x {straight[2][0]:.2f}, dragged right "
              f"{math.degrees(right[0]):.0f} deg at x {right[2][0]:.2f}, then left "
              f"{math.degrees(left[0]):.0f} deg at x {left[2][0]:.2f}")
        before = game.status()
        game.touch("touchEnd")
        s = game.wait("a second throw", lambda s: throws(s) > throws(before), 10)
        check("the drag's lift throws", throws(s) == throws(before) + 1,
              f"throws {throws(before)} -> {throws(s)}, the curl had {before['curlRings']} rings")

        # A win: the page's autopilot plays (and taps next) until a level is won.
        game.page.console.clear()
        s, _ = game.open(url + "?autopilot")
        level_at = s["level"]
        s = game.wait("a win", lambda s: s["panel"] == "won", a.race_seconds)
        won = s["level"]
        s = game.wait("the next level", lambda s: s["level"] and s["level"]["number"] > won["number"]
                      and s["scene"] != "" and s["panel"] is None, 30)
        saved = s["level"]
        check("a win is saved", saved["unlocked"] >= 1 and saved["number"] == level_at["number"] + 1,
              f"level {level_at} -> won {won} -> next {saved} on '{s['scene']}'")
        scene = s["scene"]
        # The page copies each change to IndexedDB as it is made; the copy
        # takes a few of the page's turns.
        t_saved = time.time()
        while game.page.eval("Module.brindlePrefsPending()"):
            if time.time() - t_saved > 10:
                check("the change reaches IndexedDB", False, "still being written after 10 s")
            time.sleep(0.02)
        print(f"     the page wrote the change back in {time.time() - t_saved:.2f} s after the test saw it")

        # A reload: the game comes back at the saved level.
        game.page.console.clear()
        s, _ = game.open(url)
        check("progress survives a reload",
              s["level"] == saved and s["scene"] == scene,
              f"level {s['level']} on '{s['scene']}' (saved {saved} on '{scene}'; at the first visit "
              f"{saved_at_start}), lesson {'open again' if s['lesson'] else 'not shown again'}")

        # A closed tab and a new one.
        errors = game.errors()
        browser.close_page(game.page)
        game = Game(browser.new_page())
        s, _ = game.open(url)
        check("progress survives a closed tab", s["level"] == saved and s["scene"] == scene,
              f"level {s['level']} on '{s['scene']}'")
        game.frames(30)
        errors += game.errors()
        s = game.status()
        check("no console errors", not errors and s["errors"] == 0,
              f"console errors {errors or 'none'}, world errors {s['errors']}")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def colour_class(p):
    """What a pixel of the test's levels shows, by its hue: blue (the water
    of materials/water.json, the racer's shirt of materials/shirt.json), the
    pale sky, the light grey road (materials/road.json) or the pink terrain
    the racer scrapes (materials/surface.json)."""
    r, g, b = p
    if b > r + 50 and b > g + 20:
        return "blue"
    if max(p) - min(p) < 45 and 110 <= sum(p) / 3 <= 240:
        return "sky" if b > r + 10 else "road"
    if r > 170 and r - g > 60 and b > g:
        return "surface"
    return "other"


def check_course_colours(img):
    """The course as the camera behind the racer shows it: water or sky in
    the top corners (the road runs up the middle and narrows away), the
    racer's shirt just above the middle with the ground under its feet, and
    road and water or sky over a fair part of the picture."""
    w, h = img[0], img[1]
    corners = [pixel(img, 0.03, 0.03), pixel(img, 0.97, 0.03)]
    shirt = [pixel(img, 0.5, fy) for fy in (0.45, 0.46, 0.47)]
    feet = pixel(img, 0.5, 0.53)
    grid = [colour_class(pixel(img, (i + 0.5) / 27, (j + 0.5) / 48)) for i in range(27) for j in range(48)]
    share = {c: grid.count(c) / len(grid) for c in ("blue", "sky", "road", "surface", "other")}
    ok = (w, h) == (WIDTH, HEIGHT) and all(colour_class(c) in ("blue", "sky") for c in corners) and \
        any(colour_class(c) == "blue" for c in shirt) and colour_class(feet) in ("road", "surface") and \
        share["road"] >= 0.05 and share["blue"] + share["sky"] >= 0.05
    names = lambda ps: ", ".join(colour_class(p) for p in ps)  # noqa: E731
    check("a screenshot shows the course", ok,
          f"{w}x{h}; top corners {corners} ({names(corners)}), the racer's shirt {shirt} ({names(shirt)}), "
          f"under its feet {feet} ({colour_class(feet)}); " + ", ".join(f"{k} {v:.0%}" for k, v in share.items()))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--out", default="", help="where to keep the screenshot")
    ap.add_argument("--race-seconds", type=float, default=180)
    ap.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.web, "index.html")):
        print(f"browser test: no page in {a.web} (run scripts/web.sh --build-only)", file=sys.stderr)
        return 2
    server, url = serve(a.web)
    t0 = time.time()
    try:
        run(a, url)
    except Failed as e:
        print(f"browser test: FAILED: {e}", flush=True)
        return 1
    finally:
        server.terminate()
        server.wait()
    print(f"browser test: every check passed in {time.time() - t0:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
