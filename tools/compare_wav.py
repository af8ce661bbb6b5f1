#!/usr/bin/env python3
"""Compares two renderings of the game's sounds (16-bit mono WAV folders, as written by
RICOCHET_SOUND_DIR=DIR test_engine --gtest_filter=SoundSynth.Every*): per sound, the largest
difference, the difference's RMS against the sound's own RMS, and the share of samples that
differ by more than 1/1000 of full scale.

    tools/compare_wav.py BEFORE_DIR AFTER_DIR
"""
import os
import struct
import sys
import wave


def samples(path):
    with wave.open(path) as w:
        data = w.readframes(w.getnframes())
    return [x / 32767.0 for x in struct.unpack("<%dh" % (len(data) // 2), data)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    before, after = sys.argv[1:]
    for name in sorted(os.listdir(before)):
        if not name.endswith(".wav"):
            continue
        a, b = samples(os.path.join(before, name)), samples(os.path.join(after, name))
        if len(a) != len(b):
            print(f"{name:32} length {len(a)} -> {len(b)}")
            continue
        diff = [x - y for x, y in zip(a, b)]
        rms = (sum(x * x for x in a) / len(a)) ** 0.5
        drms = (sum(d * d for d in diff) / len(diff)) ** 0.5
        off = sum(1 for d in diff if abs(d) > 1e-3) / len(diff)
        print(f"{name:32} max diff {max(abs(d) for d in diff):.5f}  diff RMS / RMS {drms / rms:.5f}  "
              f"samples off by > 0.001: {off * 100:.3f}%")


if __name__ == "__main__":
    main()
