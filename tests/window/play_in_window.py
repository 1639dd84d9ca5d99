#!/usr/bin/env python3
"""Plays the game in a real X window, as a player with a mouse would.

Starts a private Xvfb server, runs `drovanel play --state-lines` on a fresh data
folder and drives it with xdotool: Play, the first level won by pulling its pins
as its winning script does, NEXT, Escape (pause), Menu, the shop opened and
closed, the music switched off, Escape to quit; then a second start must find
the level, the coins and the setting kept. Every step waits for a condition in
the game's state lines, with a timeout; nothing waits on a guess.

Usage: play_in_window.py DROVANEL ASSETS. Exits 77 (skipped) when no X server can start.
"""
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
SCREEN = "540x960x24"


def fail(message):
    print("window test: " + message, file=sys.stderr)
    sys.exit(1)


def start_x():
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"window test skipped: {tool} is not installed (scripts/install-deps installs it)")
            sys.exit(SKIP)
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.close(write)
    number = b""
    deadline = time.time() + 10
    while time.time() < deadline and not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        server.kill()
        said = server.stderr.read().decode(errors="replace").strip().splitlines()
        print("window test skipped: no X server can start here" + (f" ({said[-1]})" if said else ""))
        sys.exit(SKIP)
    return server, ":" + number.decode().strip()


class Game:
    def __init__(self, drovanel, data, display):
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        self.display = display
        self.process = subprocess.Popen([drovanel, "play", "--state-lines", "--data-dir", data, "--ads", "nofill"],
                                        env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self.state = {}
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            try:
                self.lines.put(json.loads(line))
            except json.JSONDecodeError:
                pass

    def wait(self, what, condition, timeout=20):
        deadline = time.time() + timeout
        while True:
            if self.state and condition(self.state):
                return self.state
            left = deadline - time.time()
            if self.process.poll() is not None:
                fail(f"the game ended (exit {self.process.returncode}) while waiting for {what}; its last state: "
                     f"{json.dumps(self.state)}; its errors: {self.process.stderr.read()[-2000:]}")
            if left <= 0:
                fail(f"waited {timeout} s for {what}; the game's last state: {json.dumps(self.state)}")
            try:
                self.state = self.lines.get(timeout=min(left, 0.5))
            except queue.Empty:
                pass

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display), check=True)

    def settled(self, what, condition, timeout=20, quiet=0.4):
        """Waits for the condition and then for the screen to stop changing (a popup's
        opening animation moves its buttons), so a click lands where the button rests."""
        deadline = time.time() + timeout
        while True:
            self.wait(what, condition, max(0.1, deadline - time.time()))
            try:
                self.state = self.lines.get(timeout=quiet)
            except queue.Empty:
                if condition(self.state):
                    return self.state

    def click(self, name, timeout=20):
        s = self.settled(f"the button {name}", lambda s: name in s["buttons"], timeout)
        x, y = s["buttons"][name]
        self.xdotool("mousemove", str(x), str(y), "click", "1")
        return s

    def key(self, name):
        self.xdotool("key", name)

    def quit_with_escape(self):
        self.key("Escape")
        try:
            code = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("Escape in the menu did not quit the game")
        if code != 0:
            fail(f"the game exited with {code}: {self.process.stderr.read()}")


def main():
    drovanel, assets = sys.argv[1], sys.argv[2]
    with open(os.path.join(assets, "levels", "Level_001.win.json")) as f:
        winning = json.load(f)
    server, display = start_x()
    data = tempfile.mkdtemp(prefix="drovanel-window-")
    try:
        game = Game(drovanel, data, display)
        menu = lambda s: s["scene"] == "MainMenu" and "BtnPlay" in s["buttons"]
        game.wait("the menu", menu)
        # One round trip through full screen.
        game.key("F11")
        game.wait("full screen", lambda s: s["fullscreen"])
        game.key("F11")
        game.wait("the window again", lambda s: not s["fullscreen"])

        game.click("BtnPlay")
        s = game.wait("the first level", lambda s: s["scene"] == "MainGame" and s["level"] == 0 and s["pins"])
        # The script's times are the level's own pacing: real seconds since the level showed,
        # and never before the level takes touches (a slow machine may lag behind the clock).
        started = time.time()
        game.wait("the level in play", lambda s: s["state"] == "PLAYING")
        for step in winning:
            if "pull" not in step:
                fail(f"the winning script has a step the window test cannot play: {step}")
            name = step["pull"]
            time.sleep(max(0.0, started + step["t"] - time.time()))
            s = game.wait(f"{name} in view", lambda s: name in s["pins"])
            x, y = s["pins"][name]
            game.xdotool("mousemove", str(x), str(y), "click", "1")
        s = game.wait("the win panel", lambda s: s["panel"] == "win", 30)
        game.click("BtnNext", 30)
        s = game.wait("the second level", lambda s: s["scene"] == "MainGame" and s["level"] == 1 and not s["panel"])
        coins = s["coins"]
        if coins <= 0:
            fail(f"the win paid no coins: {json.dumps(s)}")
        game.wait("the level in play", lambda s: "BtnPauseMenu" not in s["buttons"] and s["pins"])
        game.key("Escape")
        game.wait("the pause", lambda s: s["paused"])
        game.click("BtnPauseMenu")
        game.wait("the menu after the level", menu)
        game.click("BtnShop")
        game.wait("the shop", lambda s: "BtnClose" in s["buttons"] and "BtnPlay" not in s["buttons"])
        game.click("BtnClose")
        game.wait("the menu after the shop", menu)
        game.click("BtnSetting")
        game.click("BtnMusic")
        game.wait("the music off", lambda s: not s["music"])
        game.click("BtnClose")
        game.wait("the menu after the settings", menu)
        game.quit_with_escape()

        again = Game(drovanel, data, display)
        s = again.wait("the menu at the second start", menu)
        kept = {"level": 1, "coins": coins, "music": False}
        found = {k: s[k] for k in kept}
        if found != kept:
            fail(f"the second start found {found}, expected {kept}")
        again.quit_with_escape()
        print(f"window test: played level 1 in a window, {coins} coins and the settings kept")
    finally:
        for p in ("game", "again"):
            g = locals().get(p)
            if g and g.process.poll() is None:
                g.process.kill()
        server.terminate()
        server.wait()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
