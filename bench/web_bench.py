#!/usr/bin/env python3
"""The browser build's figures for scripts/bench: the download compressed as a web
server sends it, page load to the menu's first frame, and the game's frame times in
headless Chromium (phone screen, pixel ratio 3) on the heaviest level while its
winning script plays. Prints one JSON object.

Usage: web_bench.py SITE ASSETS
"""
import gzip
import json
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser, find_chromium  # noqa: E402
from play_in_browser import PHONE, Page, serve  # noqa: E402


def heaviest_level(assets):
    levels = json.load(open(os.path.join(assets, "config", "LevelConfig.json")))["lstAllLevel"]
    units = [len(re.findall(r'"templates/units/', open(os.path.join(assets, p)).read())) for p in levels]
    i = max(range(len(levels)), key=lambda k: units[k])
    return i + 1, levels[i], units[i]


def main():
    site, assets = sys.argv[1], sys.argv[2]
    download = sum(len(gzip.compress(open(os.path.join(site, f), "rb").read(), 9))
                   for f in ("drovanel.html", "drovanel.js", "drovanel.wasm", "drovanel.data"))
    number, path, units = heaviest_level(assets)
    winning = json.load(open(os.path.join(assets, path.replace(".json", ".win.json"))))
    server = serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}/drovanel.html?state-lines&ads=nofill" + os.environ.get("WEB_QUERY", "")
    browser = Browser(find_chromium())
    try:
        browser.open_page(*PHONE, mobile=True)
        page = Page(browser)
        # Load to the menu: the best of three loads (the first fills the browser's caches too).
        loads = []
        for _ in range(3):
            page.state = {}
            started = time.time()
            browser.go(base + f"&run={len(loads)}")
            page.wait("the menu", lambda s: s.get("scene") == "MainMenu")
            loads.append(time.time() - started)
        page.state = {}
        browser.go(base + f"&level={number}")
        page.wait("the heaviest level in play", lambda s: s.get("scene") == "MainGame" and s["state"] == "PLAYING", 60)
        browser.evaluate("""(() => { const t = window.drovanelFrames = [];
            Module.preMainLoop = () => { t.start = performance.now(); };
            Module.postMainLoop = () => { t.push(performance.now() - t.start); }; })()""")
        started = time.time()
        for step in winning:
            if "pull" in step:
                time.sleep(max(0.0, started + step["t"] - time.time()))
                s = page.wait(step["pull"], lambda s, n=step["pull"]: n in s["pins"])
                browser.tap(*s["pins"][step["pull"]])
        time.sleep(max(0.0, started + 8 - time.time()))
        frames = browser.evaluate("window.drovanelFrames")
        intervals = browser.evaluate("""new Promise(done => { const t = []; let last = performance.now();
            function tick(now) { t.push(now - last); last = now; if (t.length < 120) requestAnimationFrame(tick); else done(t); }
            requestAnimationFrame(tick); })""")
    finally:
        browser.close()
        server.shutdown()
    print(json.dumps({
        "download_mb": round(download / 1048576, 2),
        "load_to_menu_s": round(min(loads), 2), "first_load_to_menu_s": round(loads[0], 2),
        "level": os.path.basename(path), "units": units,
        "frame_median_ms": round(statistics.median(frames), 2),
        "frame_p95_ms": round(sorted(frames)[int(len(frames) * 0.95)], 2),
        "display_interval_median_ms": round(statistics.median(intervals), 2),
        "frames_over_16_7_ms": sum(1 for f in frames if f > 16.7), "frames": len(frames),
    }))


if __name__ == "__main__":
    main()
