#!/usr/bin/env python3
"""Content mutation check: copies of content/ with one value made hostile, each played
headless for some frames. Any signal, abort, sanitizer report or hang is a failure, and so is
an exit code the game does not give for bad data; an error line and a normal exit, or exit 5
when the data leaves a scene the game moves to unloadable, are what bad data should give.

    tools/content_mutation.py --binary build/asan/ricochet --cases 1000 --jobs 4

Each case is chosen from --seed and its number, so a failing case replays with
--seed S --only N; --keep DIR keeps the content copy of every failing case.
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

KINDS = ["huge", "nan", "negative", "type", "deep", "long", "utf8", "truncated"]
SANITIZER_MARKS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:",
                   b"terminate called", b"Assertion", b"AddressSanitizer:DEADLYSIGNAL")
PLACEHOLDER = "\u2603hostile\u2603"


def content_files(root):
    out = []
    for d, _, files in os.walk(root):
        for f in files:
            if f.endswith((".json", ".txt", ".csv")):
                out.append(os.path.relpath(os.path.join(d, f), root))
    return sorted(out)


def leaves(value, path=()):
    """Every value in a JSON document with its path, containers included."""
    yield path, value
    if isinstance(value, dict):
        for k, v in value.items():
            yield from leaves(v, path + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from leaves(v, path + (i,))


def replace_at(doc, path, new):
    if not path:
        return new
    parent = doc
    for p in path[:-1]:
        parent = parent[p]
    parent[path[-1]] = new
    return doc


def hostile_json(rng, kind, value):
    """A hostile value for one place, as raw JSON text."""
    if kind == "huge":
        return rng.choice(["1e400", "-1e400", "1e308", "-1.7e308", "3.4e38", "1e39", "9223372036854775807",
                           "18446744073709551615", "2147483648", "99999999999999999999"])
    if kind == "nan":
        return rng.choice(["0", "-0.0", "1e-300", "-1e-45", "1e-38", "0.0"])
    if kind == "negative":
        if isinstance(value, (int, float)) and not isinstance(value, bool):
            return json.dumps(-abs(value) - 1)
        return rng.choice(["-1", "-2147483648", "-1e30"])
    if kind == "type":
        return rng.choice(['"x"', "[]", "{}", "null", "true", "12", "[1, 2, 3]", '{"type": 1}', "-0.5"])
    if kind == "deep":
        depth = rng.choice([40, 90, 99, 101, 150, 5000])
        opener = rng.choice(["[", '{"a":'])
        closer = "]" if opener == "[" else "}"
        return opener * depth + "0" + closer * depth
    if kind == "long":
        if rng.random() < 0.5:
            return json.dumps("w" * rng.choice([1000, 100000, 1000000]))
        return "[" + ",".join(["1"] * rng.choice([1000, 100000])) + "]"
    raise ValueError(kind)


def mutate_json(rng, kind, text):
    doc = json.loads(text)
    places = list(leaves(doc))
    if kind in ("huge", "nan", "negative"):
        numbers = [p for p in places if isinstance(p[1], (int, float)) and not isinstance(p[1], bool)]
        places = numbers or places
    elif kind == "long":
        strings = [p for p in places if isinstance(p[1], (str, list))]
        places = strings or places
    path, value = rng.choice(places)
    new = hostile_json(rng, kind, value)
    doc = replace_at(doc, path, PLACEHOLDER)
    out = json.dumps(doc, ensure_ascii=False).replace(json.dumps(PLACEHOLDER, ensure_ascii=False), new, 1)
    return out.encode("utf-8"), "/".join(map(str, path)) + " = " + new[:40]


def mutate_bytes(rng, kind, data):
    if kind == "truncated":
        cut = rng.randrange(0, max(1, len(data)))
        return data[:cut], "cut at byte %d" % cut
    if kind == "utf8":
        at = rng.randrange(0, len(data) + 1)
        bad = rng.choice([b"\xff", b"\xfe\xff", b"\xc3", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\xc0\xaf", b"\x00"])
        return data[:at] + bad + data[at:], "bytes %r at %d" % (bad, at)
    lines = data.split(b"\n")
    i = rng.randrange(len(lines))
    if kind == "long":
        lines[i] = lines[i] + b"x" * rng.choice([10000, 1000000])
    elif kind == "deep":
        lines[i] = lines[i] + b"<color=#FF0000>" * rng.choice([100, 5000]) + b"</color>" * 3
    elif kind == "type":
        lines[i] = lines[i].replace(b"=", b"", 1) if rng.random() < 0.5 else lines[i] + b"=="
    else:
        lines[i] = lines[i] + b"=" + hostile_json(rng, kind, 1).encode()
    return b"\n".join(lines), "line %d, %s" % (i + 1, kind)


def make_case(seed, number, files, content):
    rng = random.Random("%d/%d" % (seed, number))
    rel = rng.choice(files)
    kind = rng.choice(KINDS)
    with open(os.path.join(content, rel), "rb") as f:
        data = f.read()
    if rel.endswith(".json") and kind not in ("utf8", "truncated"):
        try:
            new, where = mutate_json(rng, kind, data.decode("utf-8"))
        except (ValueError, UnicodeDecodeError):
            new, where = mutate_bytes(rng, "truncated", data)
    else:
        new, where = mutate_bytes(rng, kind, data)
    return rel, kind, where, new


# 0 played on; 1 the first scene could not start; 2 an unusable file; 5 a later scene could
# not be loaded.
ALLOWED_EXITS = (0, 1, 2, 5)


def run_case(args, files, number):
    rel, kind, where, data = make_case(args.seed, number, files, args.content)
    scenes = sorted(os.path.splitext(f)[0][len("scenes/"):] for f in files if f.startswith("scenes/") and f.endswith(".json"))
    work = tempfile.mkdtemp(prefix="ricochet-mutation-")
    try:
        copy = os.path.join(work, "content")
        shutil.copytree(args.content, copy)
        with open(os.path.join(copy, rel), "wb") as f:
            f.write(data)
        cmd = [args.binary, "--headless", "--frames", str(args.frames), "--content", copy,
               "--data-dir", os.path.join(work, "data"), "--seed", "1", "--autoplay"]
        # The mutated scene itself, or each scene in turn, so every scene's data is played.
        if rel.startswith("scenes/"):
            cmd += ["--scene", os.path.splitext(os.path.basename(rel))[0]]
        elif scenes:
            cmd += ["--scene", scenes[number % len(scenes)]]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
        try:
            p = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, timeout=args.timeout)
            err = p.stderr
            problem = None
            if p.returncode < 0:
                problem = "signal %d" % -p.returncode
            elif p.returncode == 134:
                problem = "abort"
            elif p.returncode not in ALLOWED_EXITS:
                problem = "exit code %d" % p.returncode
            else:
                for mark in SANITIZER_MARKS:
                    if mark in err:
                        problem = "sanitizer: " + mark.decode()
                        break
        except subprocess.TimeoutExpired as e:
            problem, err = "hang (over %ss)" % args.timeout, e.stderr or b""
        if problem and args.keep:
            dest = os.path.join(args.keep, "case-%d" % number)
            shutil.rmtree(dest, ignore_errors=True)
            shutil.copytree(copy, dest)
            with open(dest + ".log", "wb") as f:
                f.write(err)
        tail = err.decode("utf-8", "replace").strip().splitlines()[-12:] if problem else []
        return number, rel, kind, where, problem, tail
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", required=True)
    ap.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    ap.add_argument("--cases", type=int, default=30)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--only", type=int, help="run only case number N")
    ap.add_argument("--frames", type=int, default=90)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--keep", help="keep the content copy of each failing case here")
    args = ap.parse_args()
    files = content_files(args.content)
    if not files:
        print("no content files under", args.content)
        return 2
    numbers = [args.only] if args.only is not None else range(args.cases)
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for number, rel, kind, where, problem, tail in pool.map(lambda n: run_case(args, files, n), numbers):
            if problem:
                failures += 1
                print("FAIL case %d: %s (%s: %s): %s" % (number, rel, kind, where, problem))
                for line in tail:
                    print("    " + line)
    print("%d mutation cases over %d content files, seed %d: %d failed" % (len(numbers), len(files), args.seed, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
