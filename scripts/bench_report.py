"""Runs the benchmarks and whole-process timings of scripts/bench and prints the table."""
import json
import os
import re
import subprocess
import sys
import tempfile

build = sys.argv[1]
game = os.path.join(build, "drovanel")
bench = os.path.join(build, "bench", "drovanel_bench")
levels = json.load(open("assets/config/LevelConfig.json"))["lstAllLevel"]
rows = []  # (figure, value, target, met)


def row(figure, value, unit, target, met):
    rows.append((figure, f"{value:.3g} {unit}".strip(), target, "yes" if met else "NO"))


out = subprocess.run([bench, "--benchmark_filter=BM_FixedStepOverRaw|BM_LevelRunOverRaw|BM_LevelInstantiate|"
                      "BM_LevelFrameDrawn|BM_LiquidPass400", "--benchmark_format=json"], check=True, capture_output=True, text=True)
for b in json.loads(out.stdout)["benchmarks"]:
    name, label = b["name"], b.get("label", "")
    if name.startswith("BM_FixedStepOverRaw"):
        row(f"fixed step / its own Box2D step, {label} ({b['engine_ms']:.3f} vs {b['solver_ms']:.3f} ms, "
            f"{int(b['bodies'])} bodies)", b["own_ratio"], "", "<= 1.15", b["own_ratio"] <= 1.15)
        row(f"fixed step / raw Box2D copy of the level, {label} ({b['engine_ms']:.3f} vs {b['raw_ms']:.3f} ms)",
            b["ratio"], "", "-", True)
    elif name.startswith("BM_LevelRunOverRaw"):
        row(f"level run / its own Box2D steps, {label} ({b['engine_ms_per_s']:.2f} vs "
            f"{b['solver_ms_per_s']:.2f} ms per s)", b["own_ratio"], "", "<= 1.25", b["own_ratio"] <= 1.25)
        row(f"level run / raw Box2D copy of the level, {label} ({b['engine_ms_per_s']:.2f} vs "
            f"{b['raw_ms_per_s']:.2f} ms per s)", b["ratio"], "", "-", True)
    elif name.startswith("BM_LevelInstantiate"):
        ms = b["real_time"] if b["time_unit"] == "ms" else b["real_time"] / 1e3
        row(f"instantiation, {label}", ms, "ms", "<= 5 ms" if "heaviest" in label else "-",
            ms <= 5 or "heaviest" not in label)
    elif name.startswith("BM_LevelFrameDrawn"):
        row(f"software frame 720x1280, {label}, median", b["median_ms"], "ms", "-", True)
        row(f"software frame 720x1280, {label}, p95", b["p95_ms"], "ms", "<= 8 ms" if "heaviest" in label else "-",
            b["p95_ms"] <= 8 or "heaviest" not in label)
    elif name.startswith("BM_LiquidPass400"):
        row("liquid pass 720x1280, 400 drops in 3 groups, software, median", b["median_ms"], "ms", "<= 2 ms",
            b["median_ms"] <= 2)


def timed(args):
    """Wall seconds and peak resident kB of one process, from /usr/bin/time -v."""
    r = subprocess.run(["/usr/bin/time", "-v"] + args, capture_output=True, text=True, check=True)
    wall = re.search(r"Elapsed \(wall clock\) time .*: (?:(\d+):)?(\d+):([\d.]+)", r.stderr)
    seconds = float(wall.group(3)) + 60 * float(wall.group(2)) + 3600 * float(wall.group(1) or 0)
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr).group(1))
    return seconds, rss, r.stdout


with tempfile.TemporaryDirectory() as tmp:
    shot = os.path.join(tmp, "first.png")
    best = min(timed([game, "sim", "--data-dir", os.path.join(tmp, "d0"), "--seconds", "0.017",
                      "--screenshot", f"0.017:{shot}"])[0] for _ in range(5))
    row("start to the first frame shown", best * 1e3, "ms", "<= 300 ms", best <= 0.3)

    # One process through every level: each one's winning script, then Next.
    def chain(count):
        steps, start = [], 0.0
        for i, path in enumerate(levels[:count]):
            script = json.load(open(os.path.join("assets", path.replace(".json", ".win.json"))))
            _, _, report = timed([game, "sim", "--data-dir", os.path.join(tmp, f"w{i}"), "--level-file",
                                  os.path.join("assets", path), "--script",
                                  os.path.join("assets", path.replace(".json", ".win.json")),
                                  "--seconds", "60", "--until", "outcome"])
            won = json.loads(report)["outcomeAt"]
            # Each level's moves a little after its own start: the scene loads a few
            # frames after NEXT, and a move before the level takes touches is lost.
            for s in script:
                steps.append(dict(s, t=round(start + 0.4 + s["t"], 3)))
            start = round(start + 0.4 + won + 6.5, 3)
            steps.append({"t": start, "click": "BtnNext"})
            start += 1 / 60
        path = os.path.join(tmp, f"chain{count}.json")
        json.dump(steps, open(path, "w"))
        # Without ads: an interstitial after NEXT would hold the next level back.
        seconds, rss, report = timed([game, "sim", "--ads", "nofill", "--data-dir", os.path.join(tmp, f"c{count}"), "--level", "1",
                                      "--script", path, "--seconds", str(start + 1)])
        wins = sum(1 for e in json.loads(report)["events"] if e.get("type") == "panel" and e.get("kind") == "win")
        return rss, wins

    few, few_wins = chain(3)
    every, wins = chain(len(levels))
    row(f"peak memory through all {len(levels)} levels ({wins} won in one run)", every / 1024, "MB", "<= 120 MB",
        every / 1024 <= 120 and wins == len(levels))
    row(f"memory growth from 3 to {len(levels)} levels", (every - few) / 1024, "MB", "flat (< 8 MB)",
        every - few < 8 * 1024)

    # Every level's winning and losing run drawn frame by frame as the window draws it,
    # up to 4 s after its outcome (panels and the interstitial included); one at a time,
    # as a player's machine runs one game.
    def worst_frame(path, kind):
        run = [game, "sim", "--level-file", os.path.join("assets", path), "--script",
               os.path.join("assets", path.replace(".json", f".{kind}.json"))]
        quick = subprocess.run(run + ["--data-dir", os.path.join(tmp, f"q-{kind}-{os.path.basename(path)}"),
                                      "--seconds", "60", "--until", "outcome"], capture_output=True, text=True,
                               check=True)
        until = json.loads(quick.stdout)["outcomeAt"] + 4
        r = subprocess.run(run + ["--data-dir", os.path.join(tmp, f"s-{kind}-{os.path.basename(path)}"),
                                  "--seconds", f"{until:.2f}", "--stats"], capture_output=True, text=True, check=True)
        found = re.search(r"\(([\d.]+) ms without scene loads\)", r.stderr)
        return float(found.group(1)), f"{os.path.basename(path)} {kind}"

    worst, where = max(worst_frame(path, kind) for path in levels for kind in ("win", "lose"))
    row(f"worst frame in play, every level won and lost, drawn as the window draws ({where})", worst, "ms",
        "<= 33 ms", worst <= 33)



def idle_menu_cpu():
    """Share of one core the window build uses idle in the menu, under a private Xvfb (None without one)."""
    import shutil
    import time
    if not shutil.which("Xvfb"):
        return None
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "540x960x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 16).decode().strip()
    os.close(read)
    if not number:
        server.kill()
        return None
    env = dict(os.environ, DISPLAY=":" + number, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    with tempfile.TemporaryDirectory() as data:
        play = subprocess.Popen([game, "play", "--data-dir", data, "--ads", "nofill"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def cpu_seconds():
            fields = open(f"/proc/{play.pid}/stat").read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        time.sleep(4)  # past the loading cover
        c0, t0 = cpu_seconds(), time.time()
        time.sleep(8)
        share = (cpu_seconds() - c0) / (time.time() - t0)
        play.terminate()
        play.wait()
    server.terminate()
    server.wait()
    return share


idle = idle_menu_cpu()
if idle is None:
    rows.append(("idle in the menu, window build, CPU", "no Xvfb", "<= 50 % core", "-"))
else:
    row("idle in the menu, window build at 60 fps, CPU (no graphics card: software drawing)", idle * 100,
        "% core", "<= 50 % core", idle <= 0.5)

site = os.path.join("build-web", "game")
if os.path.exists(os.path.join(site, "drovanel.html")):
    r = subprocess.run([sys.executable, "bench/web_bench.py", site, "assets"], capture_output=True, text=True)
    if r.returncode != 0:
        rows.append(("browser build", "failed", "-", "NO"))
        print(r.stderr, file=sys.stderr)
    else:
        web = json.loads(r.stdout)
        row("browser download (wasm + data + js + page, gzip)", web["download_mb"], "MB", "<= 12 MB",
            web["download_mb"] <= 12)
        row(f"browser page load to the menu's first frame, headless Chromium (first load {web['first_load_to_menu_s']} s)",
            web["load_to_menu_s"], "s", "<= 3 s", web["load_to_menu_s"] <= 3)
        row(f"browser frame in play, {web['level']} ({web['units']} units), 390x844 at 2x, median",
            web["frame_median_ms"], "ms", "<= 16.7 ms", web["frame_median_ms"] <= 16.7)
        row(f"browser frame in play, same, p95 ({web['frames_over_16_7_ms']} of {web['frames']} over 16.7 ms)",
            web["frame_p95_ms"], "ms", "-", True)
else:
    rows.append(("browser build", "not built", "-", "-"))

width = max(len(r[0]) for r in rows)
print(f"{'figure':<{width}}  {'value':>10}  {'target':>14}  met")
for figure, value, target, met in rows:
    print(f"{figure:<{width}}  {value:>10}  {target:>14}  {met}")
