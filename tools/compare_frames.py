#!/usr/bin/env python3
"""Compares two folders of headless frames (--shots) pixel by pixel: per frame, how many
pixels differ and by how much at most, and the box around them. With --marks DIR it also
writes each differing frame with the changed pixels painted magenta, to look at.

    tools/compare_frames.py BEFORE_DIR AFTER_DIR [--marks DIR]

Reads the 8-bit RGB/RGBA PNGs the game writes (no other library needed).
"""
import argparse
import os
import struct
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and color in (2, 6) and not interlace, f"{path}: unsupported PNG"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = 4 if color == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--marks")
    args = ap.parse_args()
    total = 0
    for name in sorted(os.listdir(args.before)):
        if not name.endswith(".png"):
            continue
        w, h, bpp, a = read_png(os.path.join(args.before, name))
        w2, h2, bpp2, b = read_png(os.path.join(args.after, name))
        if (w, h) != (w2, h2):
            print(f"{name}: size {w}x{h} -> {w2}x{h2}")
            continue
        count, worst, box = 0, 0, [w, h, -1, -1]
        marked = []
        for y in range(h):
            ra, rb = a[y], b[y]
            out = bytearray()
            for x in range(w):
                pa, pb = ra[x * bpp:x * bpp + 3], rb[x * bpp2:x * bpp2 + 3]
                d = max(abs(pa[i] - pb[i]) for i in range(3))
                if d:
                    count += 1
                    worst = max(worst, d)
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
                out += b"\xff\x00\xff" if d else bytes(pb)
            marked.append(bytes(out))
        total += count
        where = f" in x {box[0]}..{box[2]}, y {box[1]}..{box[3]}" if count else ""
        print(f"{name}: {count} pixels differ (at most {worst}/255){where}")
        if args.marks and count:
            os.makedirs(args.marks, exist_ok=True)
            write_png(os.path.join(args.marks, name), w, h, marked)
    print(f"total: {total} pixels differ")


if __name__ == "__main__":
    main()
