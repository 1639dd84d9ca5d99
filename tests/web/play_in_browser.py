#!/usr/bin/env python3
"""Plays the browser build in a headless Chromium with a phone's screen, by touch.

Serves the built page on 127.0.0.1, opens it at 390x844 (touch, pixel ratio 3) and
reads the game's state lines from the page's console: the menu, the daily gift
claimed, the shop opened and closed, the first level won by tapping its pins as its
winning script does, NEXT; then a reload must find the level and the coins kept. Every
step waits for a condition with a timeout. Screenshots go to OUT; timings are
printed as one JSON line (load to menu, frame times in play).

Usage: play_in_browser.py SITE ASSETS OUT. Exits 77 (skipped) without a Chromium.
"""
import functools
import http.server
import json
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, console_lines, find_chromium  # noqa: E402

SKIP = 77
PHONE = (390, 844, 3)


def fail(message):
    print("browser test: " + message, file=sys.stderr)
    sys.exit(1)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(Quiet, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Page:
    def __init__(self, browser):
        self.browser = browser
        self.state = {}
        self.log = []

    def next_state(self, timeout):
        """Reads events until a state line or the timeout; False on timeout."""
        try:
            event = self.browser.events.get(timeout=timeout)
        except Exception:
            return False
        if event.get("method") == "Runtime.exceptionThrown":
            fail("the page threw: " + json.dumps(event["params"])[:400])
        text = console_lines(event)
        if text is None:
            return True
        if text.startswith("{"):
            try:
                self.state = json.loads(text)
                return True
            except json.JSONDecodeError:
                pass
        self.log.append(text)
        return True

    def wait(self, what, condition, timeout=30):
        deadline = time.time() + timeout
        while not (self.state and condition(self.state)):
            left = deadline - time.time()
            if left <= 0:
                tail = "\n".join(self.log[-8:])
                fail(f"waited {timeout} s for {what}; the game's last state: {json.dumps(self.state)}\n{tail}")
            self.next_state(min(left, 0.5))
        return self.state

    def settled(self, what, condition, timeout=30, quiet=0.5):
        """The condition, then no change for a moment (a popup's opening animation moves its buttons)."""
        deadline = time.time() + timeout
        while True:
            self.wait(what, condition, max(0.1, deadline - time.time()))
            before = self.state
            end = time.time() + quiet
            while time.time() < end and self.state is before:
                self.next_state(max(0.01, end - time.time()))
            if self.state is before and condition(self.state):
                return self.state

    def tap(self, name, timeout=30):
        s = self.settled(f"the button {name}", lambda s: name in s["buttons"], timeout)
        x, y = s["buttons"][name]
        self.browser.tap(x, y)
        return s


def main():
    site, assets, out = sys.argv[1], sys.argv[2], sys.argv[3]
    chromium = find_chromium()
    if not chromium:
        print("browser test skipped: no chromium (scripts/install-deps installs it)")
        sys.exit(SKIP)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(assets, "levels", "Level_001.win.json")) as f:
        winning = json.load(f)
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/drovanel.html?state-lines&ads=nofill"
    browser = Browser(chromium)
    try:
        browser.open_page(*PHONE, mobile=True)
        page = Page(browser)
        loaded = time.time()
        browser.go(url)
        reachable = lambda s: s.get("scene") == "MainMenu" and s["buttons"]
        page.wait("the menu", reachable, 60)
        to_menu = time.time() - loaded
        menu = lambda s: s["scene"] == "MainMenu" and "BtnPlay" in s["buttons"]
        # A first start may greet the player with the daily gift.
        s = page.settled("the menu or the gift", lambda s: menu(s) or "btnClaim" in s["buttons"])
        browser.screenshot(os.path.join(out, "menu.png"))
        if "btnClaim" not in s["buttons"]:
            page.tap("BtnDailyGift")
        coins = page.settled("the daily gift", lambda s: "btnClaim" in s["buttons"])["coins"]
        page.tap("btnClaim")
        s = page.wait("the gift's coins", lambda s: s["coins"] > coins)
        gift = s["coins"] - coins
        page.settled("the gift claimed", lambda s: "btnClaim" not in s["buttons"])
        if not menu(page.state):
            page.tap("BtnClose")
        page.wait("the menu after the gift", menu)

        page.tap("BtnShop")
        page.settled("the shop", lambda s: "BtnClose" in s["buttons"] and "BtnPlay" not in s["buttons"])
        browser.screenshot(os.path.join(out, "shop.png"))
        page.tap("BtnClose")
        s = page.wait("the menu after the shop", menu)
        before = s["coins"]

        page.tap("BtnPlay")
        page.wait("the first level", lambda s: s["scene"] == "MainGame" and s["level"] == 0 and s["pins"])
        page.wait("the level in play", lambda s: s["state"] == "PLAYING")
        started = time.time()
        browser.screenshot(os.path.join(out, "level.png"))
        # Frame times from the browser's own frame callback, around each pass of the game.
        browser.evaluate("""(() => { const t = window.drovanelFrames = [];
            Module.preMainLoop = () => { t.start = performance.now(); };
            Module.postMainLoop = () => { if (t.length < 100000) t.push(performance.now() - t.start); }; })()""")
        for step in winning:
            if "pull" not in step:
                fail(f"the winning script has a step the browser test cannot play: {step}")
            name = step["pull"]
            time.sleep(max(0.0, started + step["t"] - time.time()))
            s = page.wait(f"{name} in view", lambda s: name in s["pins"])
            x, y = s["pins"][name]
            browser.tap(x, y)
        page.wait("the win panel", lambda s: s["panel"] == "win", 40)
        frames = browser.evaluate("window.drovanelFrames")
        s = page.settled("the win paid", lambda s: s["panel"] == "win" and s["coins"] > before)
        coins, level = s["coins"], 1
        browser.screenshot(os.path.join(out, "win.png"))
        page.tap("BtnNext", 40)
        page.wait("the second level", lambda s: s["scene"] == "MainGame" and s["level"] == 1 and not s["panel"])

        # The progress is in the browser's storage: a reload as soon as the save has
        # reached it keeps it.
        stored = time.time() + 10
        while browser.evaluate("Module.drovanelStoring()"):
            if time.time() > stored:
                fail("the save did not reach the browser's storage within 10 s")
            time.sleep(0.05)
        page.state = {}
        browser.reload()
        s = page.wait("the menu after a reload", reachable, 60)
        s = page.settled("the menu after a reload", lambda s: s["scene"] == "MainMenu" and s["buttons"])
        browser.screenshot(os.path.join(out, "reload.png"))
        kept = {"coins": coins, "level": level}
        found = {k: s[k] for k in kept}
        if found != kept:
            fail(f"the reload found {found}, expected {kept}")
        median = statistics.median(frames) if frames else 0.0
        print(json.dumps({"load_to_menu_s": round(to_menu, 2), "frames": len(frames),
                          "frame_median_ms": round(median, 2),
                          "frame_p95_ms": round(sorted(frames)[int(len(frames) * 0.95)] if frames else 0.0, 2)}))
        print(f"browser test: the gift paid {gift}, level 1 won by touch, {coins} coins kept over a reload")
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    main()
