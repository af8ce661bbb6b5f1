#!/usr/bin/env python3
"""Whole-process start-up time and peak memory of the game against a bare SDL program.

Runs the two programs in turn (interleaved, so a busy machine slows both alike) and prints
the median wall time and the median peak resident memory of each, and their ratios.

    tools/startup_compare.py [--build build/release] [--runs 21] [--cpu 3] [--window]

Headless (the default) compares `ricochet --headless --frames 1 --draw`, which draws its first
frame into the off-screen picture (no PNG), with `bare_sdl --headless`, which draws one frame
into an off-screen surface of the same size with SDL's software renderer.
--window compares a window run of the game, ended right after its first frame is presented
(bench/bare_sdl/first_present_exit.cpp, loaded with LD_PRELOAD), with `bare_sdl`, which
opens a window and renderer and presents once. Without DISPLAY it starts Xvfb for the runs;
sound goes to SDL's dummy device, which plays (the music streams as in a real window run).

Peak memory is each program's own VmHWM, read inside it as it ends (bench/bare_sdl/
peak_memory.h, preloaded): the rusage a parent collects would also count this script's own
memory, since a child's peak includes the process it was forked from. --cpu pins this script,
and so every program it starts, to one CPU, with no launcher in between.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(cmd, env, peak_file):
    """Wall time of one run, and its own peak resident memory in MB."""
    if os.path.exists(peak_file):
        os.remove(peak_file)
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, _ = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(cmd)} exited with {code}:\n{err}")
    try:
        with open(peak_file) as f:
            kib = int(f.read().split()[1])  # "VmHWM:   12345 kB"
    except (OSError, IndexError, ValueError):
        sys.exit(f"{' '.join(cmd)} did not report its peak memory into {peak_file}")
    return wall, kib / 1024.0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(here, "..", "build", "release"))
    ap.add_argument("--runs", type=int, default=21)
    ap.add_argument("--cpu", type=int, default=None, help="pin this script and both programs to this CPU")
    ap.add_argument("--window", action="store_true", help="compare window runs instead of headless ones")
    args = ap.parse_args()

    game = os.path.join(args.build, "ricochet")
    bare = os.path.join(args.build, "bench", "bare_sdl")
    for exe in (game, bare):
        if not os.access(exe, os.X_OK):
            sys.exit(f"missing {exe}: cmake --preset release -DRICOCHET_BENCH=ON && "
                     "cmake --build --preset release --target ricochet bare_sdl")

    env = dict(os.environ)
    data = tempfile.mkdtemp(prefix="ricochet-startup-")
    env["RICOCHET_PEAK_MEMORY_FILE"] = os.path.join(data, "peak")
    xvfb = None
    if args.window:
        shim = os.path.join(args.build, "bench", "libfirst_present_exit.so")
        if not os.path.exists(shim):
            sys.exit(f"missing {shim}: cmake --build --preset release --target first_present_exit")
        if "DISPLAY" not in env:
            if not shutil.which("Xvfb"):
                sys.exit("no DISPLAY and no Xvfb (apt-get install xvfb)")
            xvfb = subprocess.Popen(["Xvfb", ":97", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
            env["DISPLAY"] = ":97"
        env.pop("SDL_VIDEODRIVER", None)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        game_cmd = [game, "--data-dir", os.path.join(data, "player")]
        bare_cmd = [bare]
    else:
        shim = os.path.join(args.build, "bench", "libpeak_memory_at_exit.so")
        if not os.path.exists(shim):
            sys.exit(f"missing {shim}: cmake --build --preset release --target peak_memory_at_exit")
        game_cmd = [game, "--headless", "--frames", "1", "--draw", "--data-dir", os.path.join(data, "player")]
        bare_cmd = [bare, "--headless"]
    env["LD_PRELOAD"] = os.path.abspath(shim)

    try:
        if args.cpu is not None:
            os.sched_setaffinity(0, {args.cpu})  # after Xvfb: only the measured programs share the CPU
        measure(args, env, game_cmd, bare_cmd)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(data, ignore_errors=True)


def measure(args, env, game_cmd, bare_cmd):
    peak = env["RICOCHET_PEAK_MEMORY_FILE"]
    run(game_cmd, env, peak)  # warm the file cache
    run(bare_cmd, env, peak)
    g_t, g_m, b_t, b_m = [], [], [], []
    for _ in range(args.runs):
        t, m = run(game_cmd, env, peak)
        g_t.append(t)
        g_m.append(m)
        t, m = run(bare_cmd, env, peak)
        b_t.append(t)
        b_m.append(m)

    gt, bt = statistics.median(g_t), statistics.median(b_t)
    gm, bm = statistics.median(g_m), statistics.median(b_m)
    mode = "window" if args.window else "headless"
    print(f"{mode}, median of {args.runs} interleaved runs")
    print(f"  start-up   ricochet {gt * 1000:7.1f} ms   bare SDL {bt * 1000:7.1f} ms   ratio {gt / bt:5.2f}")
    print(f"  peak RSS   ricochet {gm:7.1f} MB   bare SDL {bm:7.1f} MB   ratio {gm / bm:5.2f}")
    if not args.window:
        # What the measurement itself adds: a program that does nothing.
        true = shutil.which("true") or "/bin/true"
        _, m = run([true], env, peak)
        print(f"  peak RSS of {true} measured the same way: {m:.1f} MB")


if __name__ == "__main__":
    main()
