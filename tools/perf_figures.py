#!/usr/bin/env python3
"""Start-up, rest and memory figures of the game, measured the same way every time.

Usage (from the project's root, after a build):  tools/perf_figures.py [--runs N] [--game build/quimbly]

For each run it measures
  headless   start of `quimbly --headless --level 9` to its answer to the first command
  window     start of the game in a window (a private Xvfb display, software renderer, dummy
             audio) to its first frame on screen; the CPU share of one core while it is left
             alone on level 9, on the main menu and on the map (Play pressed with xdotool); its
             peak resident memory (VmHWM)
and prints the median [min-max] of each. Needs python3, Xvfb (and xdotool for the map) for the
window figures.
Figures on shared machines move from run to run: compare runs made side by side.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HZ = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def headless_first_answer(game, user):
    t0 = time.monotonic()
    p = subprocess.Popen([game, "--headless", "--level", "9", "--seed", "3", "--user-dir", user],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    p.stdin.write("state\n")
    p.stdin.flush()
    p.stdout.readline()
    ms = (time.monotonic() - t0) * 1000
    p.stdin.write("quit\n")
    p.stdin.close()
    p.wait(timeout=20)
    return ms


def start_display():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "800x1100x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = os.read(r, 16).decode().strip()
    os.close(r)
    return xvfb, ":" + number


# Where the main menu's Play button sits in the 540 x 960 window.
PLAY_AT = (270, 610)


def press(display, at):
    """Clicks at a point of the game's window once it is shown; False without xdotool."""
    if not shutil.which("xdotool"):
        return False
    env = dict(os.environ, DISPLAY=display)
    r = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quimbly", "mousemove", "--window",
                        "%1", str(at[0]), str(at[1]), "click", "1"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
    return r.returncode == 0


def window_run(game, display, user, args, settle, sample, click=None):
    env = dict(os.environ, DISPLAY=display, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")
    t0 = time.monotonic()
    p = subprocess.Popen([game, *args, "--user-dir", user], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    first = {}

    def watch():
        for line in p.stderr:
            if "First frame on screen" in line and "ms" not in first:
                first["ms"] = (time.monotonic() - t0) * 1000

    threading.Thread(target=watch, daemon=True).start()
    if click:
        time.sleep(1.5)  # the menu's fade-in
        if not press(display, click):
            p.terminate()
            p.wait(timeout=20)
            return first.get("ms"), None, None
    time.sleep(settle)
    c0, w0 = cpu_ticks(p.pid), time.monotonic()
    time.sleep(sample)
    cpu = 100.0 * (cpu_ticks(p.pid) - c0) / HZ / (time.monotonic() - w0)
    peak = peak_kb(p.pid)
    p.terminate()
    p.wait(timeout=20)
    return first.get("ms"), cpu, peak


def summary(name, values, unit):
    values = [v for v in values if v is not None]
    if not values:
        return f"{name}: -"
    return f"{name}: {statistics.median(values):.1f} {unit} [{min(values):.1f}-{max(values):.1f}]"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default="build/quimbly")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--settle", type=float, default=4, help="seconds before the CPU sample")
    ap.add_argument("--sample", type=float, default=10, help="seconds of the CPU sample")
    a = ap.parse_args()
    if not os.access(a.game, os.X_OK):
        sys.exit(f"no game at {a.game}: build first")
    work = tempfile.mkdtemp(prefix="qy-perf-")
    try:
        heads = [headless_first_answer(a.game, os.path.join(work, f"h{k}")) for k in range(max(5, a.runs))]
        print(summary("headless start to first answer", heads, "ms"))
        if not shutil.which("Xvfb"):
            print("window figures: - (no Xvfb)")
            return
        xvfb, display = start_display()
        try:
            board, menu, level_map = [], [], []
            for k in range(a.runs):
                board.append(window_run(a.game, display, os.path.join(work, f"b{k}"), ["--level", "9", "--seed", "3"],
                                        a.settle, a.sample))
                menu.append(window_run(a.game, display, os.path.join(work, f"m{k}"), ["--seed", "3"], a.settle, a.sample))
                level_map.append(window_run(a.game, display, os.path.join(work, f"p{k}"), ["--seed", "3"], a.settle,
                                            a.sample, click=PLAY_AT))
            print(summary("first frame, level 9", [r[0] for r in board], "ms"))
            print(summary("rest CPU, level 9", [r[1] for r in board], "% of a core"))
            print(summary("peak memory, level 9", [r[2] / 1024 for r in board], "MB"))
            print(summary("first frame, main menu", [r[0] for r in menu], "ms"))
            print(summary("rest CPU, main menu", [r[1] for r in menu], "% of a core"))
            print(summary("peak memory, main menu", [r[2] / 1024 for r in menu], "MB"))
            print(summary("rest CPU, map", [r[1] for r in level_map], "% of a core"))
            print(summary("peak memory, map", [r[2] / 1024 for r in level_map if r[2]], "MB"))
        finally:
            xvfb.terminate()
            xvfb.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
