#!/usr/bin/env python3
"""How far the built-in player gets: single runs and careers of many runs, with plots.

Single runs: each is one headless game from a fresh data folder (the tutorial marked done)
up to the first settlement, read back from the game's --summary file. Two kinds of player
are run: "new" with the starting power-up levels, and "level 5" with every power-up at 5
(or its limit where that is lower).

Careers: one data folder kept for --career-runs runs in a row, played by the built-in
player with its spending habit (--autoplay-spend: it buys power-ups from the menu and the
stage-complete panel between and during runs); --careers of them with different seeds.

Writes a Markdown report and SVG plots next to it (the share of single runs reaching each
stage; a career's best stage, coins and power-up levels by run number).

    tools/balance.py [--binary build/release/ricochet] [--runs 200] [--careers 60]
                     [--career-runs 40] [--jobs 2] [--frames 108000] [--seed 1]
                     [--out docs/BALANCE.md] [--svg docs/balance_reach.svg] [--check]

A run still going after --frames frames (30 minutes of play by default) is counted as
stopped there. --check fails unless every career earned and spent coins, never had a
negative balance, and its power-up levels only rose. Exit status 1 when a run fails or a
check does not hold (its log is kept and named).
"""
import argparse
import math
import re
import concurrent.futures
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Stored keys of the seven power-ups, with the field of their limit in the cannon table.
POWER_UPS = [
    ("single_cannon_level", "LevelPowerUpLimit"),
    ("single_cannon_shell_count", "ShellCountPowerUpLimit"),
    ("single_cannon_fire_rate_level", "FireRatePowerUpLimit"),
    ("single_cannon_shield_level", "ShieldPowerUpLimit"),
    ("get_item_chance", "ItemChanceUpLimit"),
    ("item_boom_level", "ItemBoomUpLimit"),
    ("item_shellrecover_level", "ItemShellRecoverLimit"),
]


def power_up_limits(content=None):
    """The limits of the first cannon's power-ups, from the arena's data."""
    with open(os.path.join(content or os.path.join(REPO, "content"), "arena", "Arena.json")) as f:
        arena = json.load(f)
    found = []

    def walk(node):
        if isinstance(node, dict):
            if "_powerUpInfs" in node and node["_powerUpInfs"]:
                found.append(node["_powerUpInfs"][0])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    walk(arena)
    if not found:
        sys.exit("balance: no _powerUpInfs in content/arena/Arena.json")
    return {key: int(found[0][field]) for key, field in POWER_UPS}


def fresh_data(folder, levels):
    """A player who has finished the tutorial, with the given power-up levels."""
    # The store's own table (src/engine/platform/sqlite_kv_store.h).
    db = sqlite3.connect(os.path.join(folder, "player.db"))
    db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
    values = {"teaching": 1}
    values.update(levels)
    db.executemany("INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", values.items())
    db.commit()
    db.close()


def play(binary, profile, levels, seed, frames, work, content=None):
    folder = os.path.join(work, "%s-%d" % (profile, seed))
    os.makedirs(folder)
    fresh_data(folder, levels)
    summary = os.path.join(folder, "summary.json")
    log = os.path.join(folder, "game.log")
    cmd = [binary, "--headless", "--autoplay", "--mute", "--seed", str(seed), "--frames", str(frames),
           "--data-dir", folder, "--summary", summary, "--runs", "1", "--log", log]
    if content:
        cmd += ["--content", content]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    status = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    if status != 0:
        return profile, seed, None, "exit code %d, log %s" % (status, log)
    try:
        with open(summary) as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        return profile, seed, None, "no summary (%s), log %s" % (e, log)
    runs = data.get("runs", [])
    if not runs:
        return profile, seed, None, "no run started in %d frames, log %s" % (frames, log)
    shutil.rmtree(folder, ignore_errors=True)
    return profile, seed, runs[0], None


def median(values):
    return statistics.median(values) if values else None


def figures(runs):
    """Per stage: reached, cleared, median seconds and shells of a clear, revives, coins."""
    top = max((s["stage"] for r in runs for s in r["stages"]), default=0)
    rows = []
    for stage in range(1, top + 1):
        here = [s for r in runs for s in r["stages"] if s["stage"] == stage]
        cleared = [s for s in here if s["cleared"]]
        rows.append({
            "stage": stage,
            "reached": len(here) / len(runs),
            "cleared": len(cleared) / len(runs),
            "seconds": median([s["seconds"] for s in cleared]),
            "shells": median([s["shells"] for s in cleared]),
            "revives": sum(s["revives"] for s in here) / len(here) if here else 0,
            "coins": median([s["coins"] for s in here]),
        })
    return rows


def last_stage(run):
    return max((s["stage"] for s in run["stages"]), default=run["start_stage"])


def fmt(value, digits=1):
    if value is None:
        return "-"
    if isinstance(value, float) and not value.is_integer():
        return "%.*f" % (digits, value)
    return str(int(value))


def svg_plot(series, path):
    """Share of runs reaching each stage, one line per kind of player."""
    width, height, left, right, top, bottom = 720, 400, 60, 20, 40, 50
    stages = max((len(rows) for _, rows, _ in series), default=1)
    stages = max(stages, 2)
    plot_w, plot_h = width - left - right, height - top - bottom

    def x(stage):
        return left + (stage - 1) * plot_w / (stages - 1)

    def y(share):
        return top + (1 - share) * plot_h

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'font-family="DejaVu Sans, sans-serif" font-size="12">' % (width, height, width, height),
           '<rect width="100%" height="100%" fill="#ffffff"/>',
           '<text x="%d" y="22" font-size="15" font-weight="bold">Share of runs reaching each stage</text>' % left]
    for tick in range(0, 101, 25):
        ty = y(tick / 100)
        out.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#dddddd"/>' % (left, ty, width - right, ty))
        out.append('<text x="%d" y="%.1f" text-anchor="end">%d%%</text>' % (left - 6, ty + 4, tick))
    step = 1 if stages <= 20 else 5
    for stage in range(1, stages + 1):
        if stage == 1 or stage % step == 0:
            out.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (x(stage), height - bottom + 18, stage))
    out.append('<text x="%.1f" y="%d" text-anchor="middle">stage</text>' % (left + plot_w / 2, height - 12))
    out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#444444"/>' % (left, top + plot_h, width - right, top + plot_h))
    out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#444444"/>' % (left, top, left, top + plot_h))
    for i, (name, rows, colour) in enumerate(series):
        points = " ".join("%.1f,%.1f" % (x(r["stage"]), y(r["reached"])) for r in rows)
        out.append('<polyline fill="none" stroke="%s" stroke-width="2.5" points="%s"/>' % (colour, points))
        for r in rows:
            out.append('<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (x(r["stage"]), y(r["reached"]), colour))
        lx, ly = width - right - 190, top + 16 + i * 18
        out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="3"/>' % (lx, ly - 4, lx + 24, ly - 4, colour))
        out.append('<text x="%d" y="%d">%s</text>' % (lx + 30, ly, name))
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def report(results, args, seconds, svg_name):
    lines = ["## Single runs", "",
             "%d autoplayed runs of each kind of player, made in %d s. A run starts from a fresh data "
             "folder with the tutorial done and ends at its first settlement (revives by reward video "
             "included)." % (args.runs, seconds), "",
             "![Share of runs reaching each stage](%s)" % svg_name, ""]
    lines.append("| Player | Runs | Reach stage 3 | Reach stage 5 | Reach stage 10 | Median last stage | "
                 "Best | Revives a run | Stopped by the frame limit |")
    lines.append("|---|---|---|---|---|---|---|---|---|")
    for name, runs, _levels in results:
        last = [last_stage(r) for r in runs]
        share = lambda n: "%d%%" % round(100 * sum(1 for v in last if v >= n) / len(runs))
        lines.append("| %s | %d | %s | %s | %s | %s | %d | %s | %d |" % (
            name, len(runs), share(3), share(5), share(10), fmt(median(last)), max(last),
            fmt(statistics.mean(r["revives"] for r in runs), 2), sum(1 for r in runs if not r["settled"])))
    lines.append("")
    for name, runs, levels in results:
        lines.append("### %s" % name)
        lines.append("")
        lines.append("Power-up levels: %s." % ", ".join("`%s` %d" % (k, v) for k, v in levels.items())
                     if levels else "Power-up levels: the starting ones (all 1).")
        lines.append("")
        lines.append("| Stage | Reached | Cleared | Median seconds to clear | Median shells to clear | "
                     "Revives per run there | Median coins picked up |")
        lines.append("|---|---|---|---|---|---|---|")
        for r in figures(runs):
            lines.append("| %d | %d%% | %d%% | %s | %s | %s | %s |" % (
                r["stage"], round(100 * r["reached"]), round(100 * r["cleared"]), fmt(r["seconds"]),
                fmt(r["shells"]), fmt(r["revives"], 2), fmt(r["coins"])))
        lines.append("")
    lines.append("Seconds are seconds of play (screens and pauses left out); shells are shells fired; "
                 "coins are those picked up in the arena during the stage (before any bonus video).")
    return "\n".join(lines) + "\n"


# --- careers ---------------------------------------------------------------------------------

# Short names of the seven levels, in the order the summary keeps them (CannonPowerUpType).
LEVEL_NAMES = ["level", "shells", "fire rate", "shield", "item chance", "blast", "shell recovery"]
# Stages whose first arrival the report times, and the run of a stall: this many runs in a row
# without a new best.
MILESTONES = [5, 10, 15, 20, 30]
STALL_RUNS = 3
# The aim: no run number after which most careers go this many runs without a new best.
LONG_STALL = 8
BANKED = re.compile(r"autoplayer: (-?\d+) coins banked")


def career(binary, seed, runs, frames, work, content=None):
    """One data folder through `runs` runs; the summary and every balance the log showed."""
    folder = os.path.join(work, "career-%d" % seed)
    os.makedirs(folder)
    fresh_data(folder, {})
    summary = os.path.join(folder, "summary.json")
    log = os.path.join(folder, "game.log")
    cmd = [binary, "--headless", "--autoplay-spend", "--mute", "--seed", str(seed), "--frames", str(frames * runs),
           "--data-dir", folder, "--summary", summary, "--runs", str(runs), "--log", log]
    if content:
        cmd += ["--content", content]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    status = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    if status != 0:
        return seed, None, "exit code %d, log %s" % (status, log)
    try:
        with open(summary) as f:
            data = json.load(f)
        with open(log, errors="replace") as f:
            data["banked"] = [int(m.group(1)) for m in map(BANKED.search, f) if m]
    except (OSError, ValueError) as e:
        return seed, None, "no summary (%s), log %s" % (e, log)
    data["runs"] = [r for r in data.get("runs", []) if r.get("settled")]
    if not data["runs"]:
        return seed, None, "no run settled in %d frames, log %s" % (frames * runs, log)
    shutil.rmtree(folder, ignore_errors=True)
    return seed, data, None


def career_faults(data):
    """What breaks the rules of a career: coins never negative, earned and spent, levels only rise."""
    faults = []
    runs = data["runs"]
    before = data.get("before_runs", {"coins_earned": 0, "coins_spent": 0})
    if any(b < 0 for b in data["banked"]):
        faults.append("the balance went below zero (%d)" % min(data["banked"]))
    for i, r in enumerate(runs, 1):
        if r["bank_before"] < 0 or r["bank_after"] < 0:
            faults.append("run %d: a negative balance (%d, %d)" % (i, r["bank_before"], r["bank_after"]))
        if any(b < a for a, b in zip(r["levels"], r["levels_after"])):
            faults.append("run %d: a power-up level fell (%s to %s)" % (i, r["levels"], r["levels_after"]))
        if i < len(runs):
            nxt = runs[i]
            if nxt["levels"] != r["levels_after"]:
                faults.append("run %d: levels %s at its end but %s at the next start" % (i, r["levels_after"], nxt["levels"]))
            expected = r["bank_before"] + r["coins_earned"] - r["coins_spent"]
            if nxt["bank_before"] != expected:
                faults.append("run %d: %d banked + %d earned - %d spent, but the next run starts with %d" % (
                    i, r["bank_before"], r["coins_earned"], r["coins_spent"], nxt["bank_before"]))
    if sum(r["coins_earned"] for r in runs) + before["coins_earned"] <= 0:
        faults.append("no coins earned")
    if sum(r["coins_spent"] for r in runs) + before["coins_spent"] <= 0:
        faults.append("no coins spent")
    return faults


def quantile(values, q):
    """Linear quantile of a list (q from 0 to 1); None for an empty list."""
    if not values:
        return None
    v = sorted(values)
    at = q * (len(v) - 1)
    lo = int(math.floor(at))
    hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (at - lo)


def best_after(run):
    return run["best_after"]


def first_reach(runs, stage):
    """Run number (from 1) of the first run that reached the stage; None when none did."""
    for i, r in enumerate(runs, 1):
        if best_after(r) >= stage:
            return i
    return None


def streaks(runs):
    """Stalls of a career: (first run, runs, best stage during it) for every STALL_RUNS or more
    runs in a row without a new best, the last one possibly still going at the end."""
    out, start = [], None
    for i, r in enumerate(runs, 1):
        if best_after(r) > r["best_before"]:
            if start and i - start >= STALL_RUNS:
                out.append((start, i - start, runs[start - 1]["best_before"]))
            start = None
        elif start is None:
            start = i
    if start and len(runs) + 1 - start >= STALL_RUNS:
        out.append((start, len(runs) + 1 - start, runs[start - 1]["best_before"]))
    return out


def career_rows(careers, runs):
    """Per run number: figures over the careers that played that run."""
    rows = []
    for k in range(runs):
        here = [c["runs"][k] for c in careers if len(c["runs"]) > k]
        if not here:
            break
        best = [best_after(r) for r in here]
        levels = [sum(r["levels_after"]) - len(r["levels_after"]) for r in here]
        row = {"run": k + 1, "careers": len(here),
               "best": [quantile(best, q) for q in (0.1, 0.25, 0.5, 0.75, 0.9)],
               "new_best": sum(1 for r in here if best_after(r) > r["best_before"]) / len(here),
               "earned": [quantile([r["coins_earned"] for r in here], q) for q in (0.25, 0.5, 0.75)],
               "spent": [quantile([r["coins_spent"] for r in here], q) for q in (0.25, 0.5, 0.75)],
               "earned_total": [quantile([sum(r["coins_earned"] for r in c["runs"][:k + 1]) for c in careers
                                          if len(c["runs"]) > k], q) for q in (0.25, 0.5, 0.75)],
               "spent_total": [quantile([sum(r["coins_spent"] for r in c["runs"][:k + 1]) for c in careers
                                         if len(c["runs"]) > k], q) for q in (0.25, 0.5, 0.75)],
               "bought": [quantile(levels, q) for q in (0.1, 0.25, 0.5, 0.75, 0.9)],
               "kinds": [quantile([r["levels_after"][i] for r in here], 0.5) for i in range(len(LEVEL_NAMES))]}
        # Of the careers that go on LONG_STALL more runs, the share with no new best in them.
        later = [c["runs"] for c in careers if len(c["runs"]) >= k + 1 + LONG_STALL]
        row["long_stall"] = (sum(1 for rs in later if all(best_after(r) <= r["best_before"]
                                                           for r in rs[k + 1:k + 1 + LONG_STALL])) / len(later)
                             if later else None)
        rows.append(row)
    return rows


def nice_step(span, ticks=5):
    raw = span / max(ticks, 1)
    mag = 10 ** math.floor(math.log10(raw)) if raw > 0 else 1
    for m in (1, 2, 2.5, 5, 10):
        if raw <= m * mag:
            return m * mag
    return 10 * mag


def svg_bands(path, title, ylabel, xs, series, ymin=0):
    """Lines over the run number, each with optional bands: series entries are
    (name, colour, medians, [(lows, highs, opacity), ...])."""
    width, height, left, right, top, bottom = 720, 400, 70, 20, 40, 50
    plot_w, plot_h = width - left - right, height - top - bottom
    values = [v for _, _, med, bands in series for v in med if v is not None]
    values += [v for _, _, _, bands in series for lo, hi, _ in bands for v in lo + hi if v is not None]
    ymax = max(values + [ymin + 1])
    step = nice_step(ymax - ymin)
    ymax = math.ceil(ymax / step) * step
    x0, x1 = xs[0], max(xs[-1], xs[0] + 1)

    def x(v):
        return left + (v - x0) * plot_w / (x1 - x0)

    def y(v):
        return top + (1 - (v - ymin) / (ymax - ymin)) * plot_h

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'font-family="DejaVu Sans, sans-serif" font-size="12">' % (width, height, width, height),
           '<rect width="100%" height="100%" fill="#ffffff"/>',
           '<text x="%d" y="22" font-size="15" font-weight="bold">%s</text>' % (left, title)]
    tick = ymin
    while tick <= ymax + 1e-9:
        ty = y(tick)
        out.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#dddddd"/>' % (left, ty, width - right, ty))
        out.append('<text x="%d" y="%.1f" text-anchor="end">%s</text>' % (left - 6, ty + 4, fmt(float(tick))))
        tick += step
    xstep = 1 if x1 - x0 <= 12 else 5
    for v in xs:
        if v == xs[0] or v % xstep == 0:
            out.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (x(v), height - bottom + 18, v))
    out.append('<text x="%.1f" y="%d" text-anchor="middle">run number</text>' % (left + plot_w / 2, height - 12))
    out.append('<text x="16" y="%.1f" text-anchor="middle" transform="rotate(-90 16 %.1f)">%s</text>' % (
        top + plot_h / 2, top + plot_h / 2, ylabel))
    out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#444444"/>' % (left, top + plot_h, width - right, top + plot_h))
    out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#444444"/>' % (left, top, left, top + plot_h))
    for name, colour, med, bands in series:
        for lo, hi, opacity in bands:
            pts = [(x(v), y(a)) for v, a in zip(xs, hi) if a is not None]
            pts += [(x(v), y(b)) for v, b in reversed(list(zip(xs, lo))) if b is not None]
            out.append('<polygon fill="%s" fill-opacity="%.2f" stroke="none" points="%s"/>' % (
                colour, opacity, " ".join("%.1f,%.1f" % p for p in pts)))
    for i, (name, colour, med, bands) in enumerate(series):
        points = " ".join("%.1f,%.1f" % (x(v), y(m)) for v, m in zip(xs, med) if m is not None)
        out.append('<polyline fill="none" stroke="%s" stroke-width="2.5" points="%s"/>' % (colour, points))
        lx, ly = left + 14, top + 16 + i * 18
        out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#ffffff" fill-opacity="0.85"/>' % (
            lx - 4, ly - 13, 300, 18))
        out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="3"/>' % (lx, ly - 4, lx + 24, ly - 4, colour))
        out.append('<text x="%d" y="%d">%s</text>' % (lx + 30, ly, name))
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def career_plots(rows, base):
    """The three career plots next to the report; returns their paths."""
    xs = [r["run"] for r in rows]
    col = lambda key, i: [r[key][i] for r in rows]
    paths = [base + "_best.svg", base + "_coins.svg", base + "_levels.svg"]
    svg_bands(paths[0], "Best stage after each run of a career", "best stage", xs,
              [("median, with the middle half and 80% of careers", "#2f6fde",
                col("best", 2), [(col("best", 0), col("best", 4), 0.15), (col("best", 1), col("best", 3), 0.3)])])
    svg_bands(paths[1], "Coins earned and spent in a career, up to the end of each run", "coins", xs,
              [("earned: median and middle half", "#1f9d55", col("earned_total", 1),
                [(col("earned_total", 0), col("earned_total", 2), 0.2)]),
               ("spent: median and middle half", "#e8762c", col("spent_total", 1),
                [(col("spent_total", 0), col("spent_total", 2), 0.2)])])
    svg_bands(paths[2], "Power-ups bought by the end of each run", "levels bought", xs,
              [("median, with the middle half and 80% of careers", "#8e44ad",
                col("bought", 2), [(col("bought", 0), col("bought", 4), 0.15), (col("bought", 1), col("bought", 3), 0.3)])])
    return paths


def career_report(careers, args, seconds, plots, out_dir):
    rows = career_rows(careers, args.career_runs)
    n = len(careers)
    lines = ["## Careers", "",
             "%d careers of %d runs each: one data folder per career (a fresh player with the tutorial "
             "done, 100 coins), kept from run to run, made in %d s. A run starts at the best stage so "
             "far, as the menu's start does. The built-in player's habits (`src/game/autoplayer.h`): it "
             "watches the revive video with a chance of 85%%, 60%%, 40%%, 25%%, 15%% for the first to "
             "fifth loss of a run, the bonus video on the stage-complete panel and on the settlement "
             "screen with a chance of 30%%, takes every full gift; before each run it opens the power-up "
             "screen from the menu when its coins reach the cheapest price it saw there, and on each "
             "stage-complete panel it takes the power-up shortcut with a chance of 50%% under the same "
             "condition; on the power-up screen it buys the cheapest row it can press (a tie goes to "
             "shells, then level, fire rate, shield, shell recovery, item chance, blast) until none can "
             "be pressed." % (n, args.career_runs, seconds), ""]
    for p in plots:
        lines.append("![%s](%s)" % (os.path.basename(p), os.path.relpath(p, out_dir)))
        lines.append("")
    lines.append("Bands: the middle half of the careers (25-75%) and, lighter, 80% of them (10-90%).")
    lines.append("")

    lines.append("### Runs needed to first reach a stage")
    lines.append("")
    lines.append("| Stage | Careers reaching it | Median runs | Middle half | Fastest | Slowest |")
    lines.append("|---|---|---|---|---|---|")
    for stage in MILESTONES:
        got = [first_reach(c["runs"], stage) for c in careers]
        got = [g for g in got if g is not None]
        if got:
            lines.append("| %d | %d%% | %s | %s-%s | %d | %d |" % (
                stage, round(100 * len(got) / n), fmt(quantile(got, 0.5)), fmt(quantile(got, 0.25)),
                fmt(quantile(got, 0.75)), min(got), max(got)))
        else:
            lines.append("| %d | 0%% | - | - | - | - |" % stage)
    lines.append("")
    lines.append("A career that never reaches a stage within its %d runs is left out of that row's runs "
                 "(the share says how many did)." % args.career_runs)
    lines.append("")

    lines.append("### By run number")
    lines.append("")
    lines.append("| Run | Best stage (10%%, 25%%, median, 75%%, 90%%) | New best | No new best in the next %d runs | "
                 "Coins earned (median, middle half) | Coins spent | Power-ups bought (median) |" % LONG_STALL)
    lines.append("|---|---|---|---|---|---|---|")
    for r in rows:
        lines.append("| %d | %s | %d%% | %s | %s (%s-%s) | %s (%s-%s) | %s |" % (
            r["run"], ", ".join(fmt(v) for v in r["best"]), round(100 * r["new_best"]),
            "-" if r["long_stall"] is None else "%d%%" % round(100 * r["long_stall"]),
            fmt(r["earned"][1]), fmt(r["earned"][0]), fmt(r["earned"][2]),
            fmt(r["spent"][1]), fmt(r["spent"][0]), fmt(r["spent"][2]), fmt(r["bought"][2])))
    lines.append("")
    before = [c.get("before_runs", {}).get("coins_spent", 0) for c in careers]
    lines.append("Coins of a run are those from its start to the next run's start: banked stage coins, "
                 "bonus videos, gifts, and the shopping in the menu after it. Before the first run the "
                 "careers spent a median of %s of their 100 starting coins. \"No new best in the next %d runs\" "
                 "counts the careers that play that many more runs." % (fmt(quantile(before, 0.5)), LONG_STALL))
    lines.append("")

    lines.append("### Power-up levels (median of the careers)")
    lines.append("")
    lines.append("| After run | " + " | ".join(LEVEL_NAMES) + " |")
    lines.append("|---|" + "---|" * len(LEVEL_NAMES))
    for r in rows:
        if r["run"] in (1, 2, 3, 5, 10, 15, 20, 30, 40) or r["run"] == rows[-1]["run"]:
            lines.append("| %d | %s |" % (r["run"], " | ".join(fmt(v) for v in r["kinds"])))
    lines.append("")

    lines.append("### Stalls and where careers end")
    lines.append("")
    stalls = [s for c in careers for s in streaks(c["runs"])]
    longest = [max([s[1] for s in streaks(c["runs"])] + [0]) for c in careers]
    lines.append("A stall is %d or more runs in a row without a new best. %d stalls in %d careers; the "
                 "longest of a career has a median of %s runs (the longest of all %d)." % (
                     STALL_RUNS, len(stalls), n, fmt(quantile(longest, 0.5)), max(longest)))
    lines.append("")
    by_stage = {}
    for start, length, stage in stalls:
        by_stage.setdefault(stage, []).append(length)
    ends = {}
    for c in careers:
        ends.setdefault(best_after(c["runs"][-1]), []).append(c)
    lines.append("| Best stage | Stalls there | Median runs stalled | Longest | Careers ending there |")
    lines.append("|---|---|---|---|---|")
    for stage in sorted(set(by_stage) | set(ends)):
        got = by_stage.get(stage, [])
        lines.append("| %d | %d | %s | %s | %d |" % (stage, len(got), fmt(quantile(got, 0.5)) if got else "-",
                                                    max(got) if got else "-", len(ends.get(stage, []))))
    lines.append("")
    finals = [best_after(c["runs"][-1]) for c in careers]
    lines.append("After the last run the median best stage is %s (10%%: %s, 90%%: %s); %d careers were "
                 "cut short by the frame limit." % (fmt(quantile(finals, 0.5)), fmt(quantile(finals, 0.1)),
                                                    fmt(quantile(finals, 0.9)),
                                                    sum(1 for c in careers if len(c["runs"]) < args.career_runs)))
    return "\n".join(lines) + "\n", rows


def run_all(jobs, tasks, what):
    """Runs (callable, args) tasks on `jobs` threads; the results in task order and the failures."""
    start = time.time()
    results, failures = [None] * len(tasks), []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(fn, *a): i for i, (fn, a) in enumerate(tasks)}
        for done, job in enumerate(concurrent.futures.as_completed(futures), 1):
            results[futures[job]] = job.result()
            if done % 20 == 0 or done == len(tasks):
                print("balance: %d of %d %s, %d s" % (done, len(tasks), what, time.time() - start), file=sys.stderr)
    return results, time.time() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default=os.path.join(REPO, "build", "release", "ricochet"))
    parser.add_argument("--runs", type=int, default=200, help="single runs of each kind of player (0: none)")
    parser.add_argument("--careers", type=int, default=60, help="careers (0: none)")
    parser.add_argument("--career-runs", type=int, default=40, help="runs in a career")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--frames", type=int, default=108000, help="frames a run may last at most")
    parser.add_argument("--seed", type=int, default=1, help="seed of the first run and of the first career")
    parser.add_argument("--out", default=os.path.join(REPO, "docs", "BALANCE.md"))
    parser.add_argument("--svg", default=os.path.join(REPO, "docs", "balance_reach.svg"),
                        help="the single runs' plot; the careers' plots are named after it")
    parser.add_argument("--content", help="game data to play with instead of the built-in content/ "
                        "(to try a table before changing it)")
    parser.add_argument("--keep", help="also write the careers' summaries to this JSON file")
    parser.add_argument("--check", action="store_true",
                        help="fail unless every career earned and spent coins, never went below zero "
                             "and its power-up levels only rose")
    args = parser.parse_args()
    if args.runs < 0 or args.careers < 0 or args.career_runs < 1 or args.jobs < 1 or args.frames < 1:
        parser.error("--runs and --careers must be at least 0, --career-runs, --jobs and --frames at least 1")
    if not args.runs and not args.careers:
        parser.error("nothing to do: --runs and --careers are both 0")
    if not os.access(args.binary, os.X_OK):
        sys.exit("balance: no program at %s (build it: cmake --preset release && "
                 "cmake --build --preset release --target ricochet)" % args.binary)

    for path in (args.out, args.svg):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    out_dir = os.path.dirname(os.path.abspath(args.out))
    work = tempfile.mkdtemp(prefix="ricochet-balance-")
    failures, sections = [], []

    if args.runs:
        limits = power_up_limits(args.content)
        profiles = [("New player", {}), ("Every power-up at 5", {k: min(5, v) for k, v in limits.items()})]
        tasks = [(play, (args.binary, name, levels, args.seed + i, args.frames, work, args.content))
                 for i in range(args.runs) for name, levels in profiles]
        done, seconds = run_all(args.jobs, tasks, "runs")
        runs = {name: [] for name, _ in profiles}
        for name, seed, run, error in done:
            if error:
                failures.append("%s, seed %d: %s" % (name, seed, error))
            else:
                runs[name].append((seed, run))
        if not failures:
            results = [(name, [r for _, r in sorted(runs[name], key=lambda p: p[0])], levels) for name, levels in profiles]
            colours = ["#2f6fde", "#e8762c"]
            svg_plot([(name, figures(rs), colours[i]) for i, (name, rs, _) in enumerate(results)], args.svg)
            sections.append(report(results, args, seconds, os.path.relpath(args.svg, out_dir)))

    if args.careers and not failures:
        tasks = [(career, (args.binary, args.seed + i, args.career_runs, args.frames, work, args.content)) for i in range(args.careers)]
        done, seconds = run_all(args.jobs, tasks, "careers")
        careers = []
        for seed, data, error in done:
            if error:
                failures.append("career, seed %d: %s" % (seed, error))
                continue
            careers.append(data)
            if args.check:
                failures += ["career, seed %d: %s" % (seed, f) for f in career_faults(data)]
        if args.keep:
            with open(args.keep, "w") as f:
                json.dump(careers, f)
        if not failures:
            base = os.path.splitext(os.path.abspath(args.svg))[0].replace("_reach", "") + "_career"
            rows = career_rows(careers, args.career_runs)
            text, _ = career_report(careers, args, seconds, career_plots(rows, base), out_dir)
            sections.append(text)

    if failures:
        print("balance: %d failed:\n  %s" % (len(failures), "\n  ".join(failures)), file=sys.stderr)
        sys.exit(1)
    shutil.rmtree(work, ignore_errors=True)
    command = "tools/balance.py --runs %d --careers %d --career-runs %d --jobs %d --frames %d --seed %d" % (
        args.runs, args.careers, args.career_runs, args.jobs, args.frames, args.seed)
    if args.content:
        command += " --content %s" % args.content
    head = ["# Balance report", "",
            "How far the built-in player gets: single runs of two fixed kinds of player, and careers "
            "of many runs on one player's data with the power-ups bought along the way. Written by "
            "`tools/balance.py`; see `docs/TUNING.md` for what the figures say about the tables.", "",
            "Made with `%s` on the release build (`cmake --preset release && cmake --build "
            "--preset release --target ricochet`)." % command, ""]
    with open(args.out, "w") as f:
        f.write("\n".join(head) + "\n" + "\n".join(sections))
    print("balance: wrote %s" % args.out, file=sys.stderr)


if __name__ == "__main__":
    main()
