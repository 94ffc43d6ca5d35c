#!/usr/bin/env python3
"""Tunes the move limits of the packaged levels with the level simulator, then rewrites data.qy.

The win rate of the greedy bot should fall from above 95 % on level 1 to about 35 % on the last
level, with a small rise on each level that brings a new blocker and on each world's first
level (TARGET below). The bot plays the same way whatever the move limit, so its win rate rises
with the moves; each round plays every level at a few move limits around the current one (all in
one simulator run, as copies of the level numbered 100 * level + k), fits a rising curve through
the win rates and takes the move limit where it crosses the target. The chosen limits, and the
mean score that the stars are set against, go to tools/level_tuning.json; make_data_qy.py builds
data.qy from that file.

  tools/tune_levels.py [--sim build/quimbly-levels] [--levels A-B] [--seed S]
                       [--round GAMES:OFFSETS ...]      e.g. --round 100:-8,-4,0,4,8 --round 200:-2,0,2
  tools/tune_levels.py --report [--games 400] [--seed S] [--chart]   plays the packaged file and writes
                       docs/levels.md (and docs/difficulty.svg where the simulator draws charts)
"""
import argparse
import json
import math
import os
import shlex
import subprocess
import sys
import tempfile
import time

import make_data_qy as gen

HERE = gen.HERE
ROOT = os.path.dirname(HERE)
NEW_BLOCKER_LEVELS = (4, 7, 11, 17, 23)
MIN_MOVES, MAX_MOVES = 12, 50


def target(num):
    if num == 1:
        return 0.98  # the first level is won by nearly everyone
    last = len(gen.LEVELS)
    rate = 0.97 - 0.62 * (num - 1) / (last - 1)
    if num in NEW_BLOCKER_LEVELS:
        rate += 0.06  # a new blocker is taught on an easy board
    elif num > 1 and (num - 1) % gen.WORLD_SIZE == 0:
        rate += 0.04  # a breather at the start of a world
    return min(0.98, rate)


def simulate(sim, path, first, last, games, seed, chart=None):
    cmd = [sim, "simulate", path, "--policy", "greedy", "--games", str(games), "--levels", f"{first}-{last}",
           "--seed", str(seed), "--json"]
    if chart:
        cmd += ["--chart", chart]
    start = time.monotonic()
    run = subprocess.run(cmd, capture_output=True, text=True)
    # Exit 1 with figures: some games failed, and the simulator said which on standard error.
    if run.returncode not in (0, 1) or not run.stdout.strip():
        sys.exit(f"{' '.join(cmd)} failed ({run.returncode}):\n{run.stderr}")
    if run.stderr.strip():
        print(run.stderr.strip(), file=sys.stderr)
    return json.loads(run.stdout), time.monotonic() - start, cmd


def logistic_fit(points):
    # The win rate against the move limit as a logistic curve, rate = 1 / (1 + e^-((m - mid) / width)),
    # by the binomial likelihood of every (moves, wins, games) seen so far.
    best = None
    for mid4 in range(0, 4 * 80):
        mid = mid4 / 4
        for width4 in range(2, 4 * 12):
            width = width4 / 4
            ll = 0.0
            for m, wins, games in points:
                p = 1 / (1 + math.exp(-(m - mid) / width))
                p = min(max(p, 1e-4), 1 - 1e-4)
                ll += wins * math.log(p) + (games - wins) * math.log(1 - p)
            if best is None or ll > best[0]:
                best = (ll, mid, width)
    return best[1], best[2]


def crossing(points, goal):
    # The move limit where the fitted curve reaches `goal`.
    mid, width = logistic_fit(points)
    return mid + width * math.log(goal / (1 - goal))


def tune_round(sim, tuning, seen, nums, games, offsets, seed):
    variants = {}
    recs = []
    for entry in gen.LEVELS:
        if entry["num"] not in nums:
            continue
        base = tuning.get(entry["num"]) or gen.first_guess(entry)
        for k, off in enumerate(offsets):
            moves = max(MIN_MOVES, min(MAX_MOVES, base["moves"] + off))
            rec = gen.level_record(entry, {"moves": moves, "score": base["score"]})
            rec["levelNum"] = entry["num"] * 100 + k
            rec["maxScore"] = 1000000  # no cap while measuring: the stars are set from the raw score
            rec["starScore"] = [1, 2, 3]
            recs.append(rec)
            variants[rec["levelNum"]] = (entry["num"], moves)
    with tempfile.NamedTemporaryFile("w", suffix=".qy", delete=False) as f:
        f.write(gen.data_text(recs))
        path = f.name
    try:
        result, seconds, _ = simulate(sim, path, min(variants), max(variants), games, seed)
    finally:
        os.unlink(path)
    for row in result["levels"]:
        num, moves = variants[row["level"]]
        seen.setdefault(num, []).append((moves, row["wins"], row["games"], row["meanScore"]))
    for num in sorted({v[0] for v in variants.values()}):
        obs = seen[num]
        goal = target(num)
        pick = max(MIN_MOVES, min(MAX_MOVES, round(crossing([o[:3] for o in obs], goal))))
        # The score the stars are set against: the mean score at the limit nearest the pick.
        near = min(obs, key=lambda o: (abs(o[0] - pick), -o[2]))
        tuning[num] = {"moves": pick, "score": round(near[3])}
        trace = " ".join(f"{m}:{w * 100 / g:.0f}" for m, w, g, _ in sorted(obs))
        print(f"level {num:2d}  target {goal * 100:4.1f} %  seen {trace}  ->  {pick} moves", flush=True)
    print(f"round: {games} games x {len(offsets)} limits x {len(nums)} levels in {seconds:.0f} s", flush=True)


def save_tuning(tuning, seed, levels, rounds):
    # The runs that led here, oldest first, so the tuning can be followed and repeated.
    history = []
    if os.path.exists(gen.TUNING):
        with open(gen.TUNING, encoding="utf-8") as f:
            history = json.load(f).get("history", [])
    history.append({"levels": levels, "seed": seed, "rounds": rounds})
    doc = {"note": "written by tools/tune_levels.py; read by tools/make_data_qy.py",
           "history": history,
           "levels": {str(k): tuning[k] for k in sorted(tuning)}}
    with open(gen.TUNING, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def write_data():
    with open(os.path.join(ROOT, "assets", "data.qy"), "w", encoding="utf-8") as f:
        f.write(gen.data_text(gen.records()))


def report(sim, games, seed, chart):
    data = os.path.join(ROOT, "assets", "data.qy")
    last = len(gen.LEVELS)
    chart_path = os.path.join(ROOT, "docs", "difficulty.svg") if chart else None
    result, seconds, cmd = simulate(sim, data, 1, last, games, seed, chart_path)
    rows = result["levels"]
    rates = [r["winRate"] * 100 for r in rows]
    steps = [abs(b - a) for a, b in zip(rates, rates[1:])]
    worst = max(range(len(steps)), key=lambda k: steps[k])
    shown = ["quimbly-levels" if k == 0 else os.path.relpath(c, ROOT) if os.path.isabs(c) else c
             for k, c in enumerate(cmd)]
    lines = [
        "# The packaged levels, played by the greedy bot",
        "",
        "Made by `tools/tune_levels.py --report`, which runs:",
        "",
        "```",
        " ".join(shlex.quote(c) for c in shown),
        "```",
        "",
        f"{result['run']['games']} games, {result['run']['moves']} moves in {seconds:.0f} s "
        f"({result['run']['movesPerSecond']:.0f} moves per second, {result['run']['jobs']} jobs).",
        f"Level 1 wins {rates[0]:.1f} %, level {last} {rates[-1]:.1f} %; the largest step between neighbours "
        f"is {steps[worst]:.1f} points (levels {rows[worst]['level']} and {rows[worst + 1]['level']}).",
        "Stars and moves left are of the wins; cascade is lines cleared per move, the swap's own included "
        "(1.00: no cascade).",
        "",
    ]
    if chart:
        lines += ["![Win rate along the map](difficulty.svg)", ""]
    lines += ["| level | target % | win % | 95 % interval | stars | moves left | score | shuffles | cascade |",
              "|---:|---:|---:|---|---:|---:|---:|---:|---:|"]
    for r in rows:
        lines.append(f"| {r['level']} | {target(r['level']) * 100:.0f} | {r['winRate'] * 100:.1f} | "
                     f"{r['winRateLow'] * 100:.1f}-{r['winRateHigh'] * 100:.1f} | {r['meanStarsOfWins']:.2f} | "
                     f"{r['meanMovesLeftOfWins']:.1f} | {r['meanScore']:.0f} | {r['shufflesPerGame']:.2f} | "
                     f"{r['meanCascadeLength']:.2f} |")
    with open(os.path.join(ROOT, "docs", "levels.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines[:12]))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "quimbly-levels"))
    ap.add_argument("--levels", default=f"1-{len(gen.LEVELS)}")
    ap.add_argument("--seed", type=int, default=16)
    ap.add_argument("--round", action="append", dest="rounds")
    ap.add_argument("--report", action="store_true")
    ap.add_argument("--games", type=int, default=400)
    ap.add_argument("--chart", action="store_true", help="with --report: also draw docs/difficulty.svg")
    args = ap.parse_args()
    if args.report:
        report(args.sim, args.games, args.seed, args.chart)
        return
    first, last = (int(x) for x in args.levels.split("-"))
    nums = set(range(first, last + 1))
    rounds = args.rounds or ["40:-8,0,8", "100:-3,0,3"]
    tuning = gen.load_tuning()
    seen = {}
    for r in rounds:
        games, offsets = r.split(":")
        tune_round(args.sim, tuning, seen, nums, int(games), [int(o) for o in offsets.split(",")], args.seed)
    save_tuning(tuning, args.seed, args.levels, rounds)
    write_data()


if __name__ == "__main__":
    sys.exit(main())
