#!/usr/bin/env python3
"""How far the built-in player gets: many autoplayed runs, a report per stage and a plot.

Each run is one headless game from a fresh data folder (the tutorial marked done) up to the
first settlement, read back from the game's --summary file. Two kinds of player are run:
"new" with the starting power-up levels, and "level 5" with every power-up at 5 (or its
limit where that is lower). Writes a Markdown report and an SVG plot of the share of runs
that reach each stage.

    tools/balance.py [--binary build/release/ricochet] [--runs 200] [--jobs 2]
                     [--frames 108000] [--seed 1] [--out docs/BALANCE.md]
                     [--svg docs/balance_reach.svg]

A run still going after --frames frames (30 minutes of play by default) is counted as
stopped there. Exit status 1 when a run fails (its log is kept and named).
"""
import argparse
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


def power_up_limits():
    """The limits of the first cannon's power-ups, from the arena's data."""
    with open(os.path.join(REPO, "content", "arena", "Arena.json")) as f:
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


def play(binary, profile, levels, seed, frames, work):
    folder = os.path.join(work, "%s-%d" % (profile, seed))
    os.makedirs(folder)
    fresh_data(folder, levels)
    summary = os.path.join(folder, "summary.json")
    log = os.path.join(folder, "game.log")
    cmd = [binary, "--headless", "--autoplay", "--mute", "--seed", str(seed), "--frames", str(frames),
           "--data-dir", folder, "--summary", summary, "--runs", "1", "--log", log]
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


def report(results, args, seconds, command, svg_name):
    lines = ["# Balance report", "",
             "How far the built-in player gets, from %d autoplayed runs of each kind of player. A run "
             "starts from a fresh data folder with the tutorial done and ends at its first settlement "
             "(revives by reward video included). Written by `tools/balance.py`; see `docs/TUNING.md` "
             "for what the figures say about the tables." % args.runs, "",
             "Made with `%s` in %d s on the release build (`cmake --preset release && cmake --build "
             "--preset release --target ricochet`)." % (command, seconds), "",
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
        lines.append("## %s" % name)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default=os.path.join(REPO, "build", "release", "ricochet"))
    parser.add_argument("--runs", type=int, default=200, help="runs of each kind of player")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--frames", type=int, default=108000, help="frames a run may last at most")
    parser.add_argument("--seed", type=int, default=1, help="seed of the first run")
    parser.add_argument("--out", default=os.path.join(REPO, "docs", "BALANCE.md"))
    parser.add_argument("--svg", default=os.path.join(REPO, "docs", "balance_reach.svg"))
    args = parser.parse_args()
    if args.runs < 1 or args.jobs < 1 or args.frames < 1:
        parser.error("--runs, --jobs and --frames must be at least 1")
    if not os.access(args.binary, os.X_OK):
        sys.exit("balance: no program at %s (build it: cmake --preset release && "
                 "cmake --build --preset release --target ricochet)" % args.binary)

    for path in (args.out, args.svg):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    limits = power_up_limits()
    profiles = [("New player", {}), ("Every power-up at 5", {k: min(5, v) for k, v in limits.items()})]
    work = tempfile.mkdtemp(prefix="ricochet-balance-")
    start = time.time()
    runs = {name: [] for name, _ in profiles}
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(play, args.binary, name, levels, args.seed + i, args.frames, work)
                for i in range(args.runs) for name, levels in profiles]
        for done, job in enumerate(concurrent.futures.as_completed(jobs), 1):
            name, seed, run, error = job.result()
            if error:
                failures.append("%s, seed %d: %s" % (name, seed, error))
            else:
                runs[name].append((seed, run))
            if done % 20 == 0 or done == len(jobs):
                print("balance: %d of %d runs, %d s" % (done, len(jobs), time.time() - start), file=sys.stderr)
    seconds = time.time() - start
    if failures:
        print("balance: %d runs failed:\n  %s" % (len(failures), "\n  ".join(failures)), file=sys.stderr)
        sys.exit(1)
    shutil.rmtree(work, ignore_errors=True)

    results = [(name, [r for _, r in sorted(runs[name], key=lambda p: p[0])], levels) for name, levels in profiles]
    colours = ["#2f6fde", "#e8762c"]
    svg_plot([(name, figures(rs), colours[i]) for i, (name, rs, _) in enumerate(results)], args.svg)
    command = "tools/balance.py --runs %d --jobs %d --frames %d --seed %d" % (args.runs, args.jobs, args.frames, args.seed)
    svg_name = os.path.relpath(args.svg, os.path.dirname(os.path.abspath(args.out)))
    with open(args.out, "w") as f:
        f.write(report(results, args, seconds, command, svg_name))
    print("balance: wrote %s and %s in %d s" % (args.out, args.svg, seconds), file=sys.stderr)


if __name__ == "__main__":
    main()
