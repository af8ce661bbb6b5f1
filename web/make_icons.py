#!/usr/bin/python3
"""Draws the page's icons from the game's launch emblem (content/sprites/logo_emblem.json)
on the launch screen's background colour. Usage: make_icons.py SITE_DIR"""
import json
import math
import pathlib
import sys

from PIL import Image, ImageDraw

ROOT = pathlib.Path(__file__).resolve().parent.parent
BACKGROUND = "#141826"
SIZES = (192, 512)
SCALE = 4  # drawn larger and scaled down, for smooth edges


def colour(text: str) -> tuple:
    h = text.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    a = int(h[6:8], 16) if len(h) == 8 else 255
    return (r, g, b, a)


def fill_of(shape: dict) -> tuple:
    f = shape.get("fill", "#FFFFFF")
    if isinstance(f, dict):  # a radial glow: its first stop, lighter
        c = colour(f["radial"]["colors"][0])
        return (c[0], c[1], c[2], c[3] // 2)
    return colour(f)


def polygon_box(cx, cy, w, h, degrees):
    a = math.radians(degrees)
    pts = []
    for x, y in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
        pts.append((cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)))
    return pts


def draw_emblem(size: int) -> Image.Image:
    emblem = json.loads((ROOT / "content/sprites/logo_emblem.json").read_text())
    big = size * SCALE
    image = Image.new("RGBA", (big, big), colour(BACKGROUND))
    span = emblem["size"][0]
    k = big / span * 0.92  # a margin for masks that round the corners
    c0 = big / 2

    def at(p):  # the sprite's y grows upwards
        return (c0 + p[0] * k, c0 - p[1] * k)

    for shape in emblem["shapes"]:
        layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        cx, cy = at(shape.get("center", (0, 0)))
        kind = shape["type"]
        if kind == "circle":
            r = shape["radius"] * k
            stroke = shape.get("stroke")
            d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=fill_of(shape),
                      outline=colour(stroke["color"]) if stroke else None,
                      width=int(stroke["width"] * k) if stroke else 0)
        elif kind == "ring":
            r, w = shape["radius"] * k, shape["width"] * k
            d.ellipse((cx - r - w / 2, cy - r - w / 2, cx + r + w / 2, cy + r + w / 2), outline=fill_of(shape),
                      width=max(1, int(w)))
        elif kind == "star":
            n, ro, ri = shape["points"], shape["radius"] * k, shape["innerRadius"] * k
            pts = []
            for i in range(n * 2):
                a = math.pi / 2 + i * math.pi / n
                r = ro if i % 2 == 0 else ri
                pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
            d.polygon(pts, fill=fill_of(shape))
        elif kind == "box":
            w, h = shape["size"][0] * k, shape["size"][1] * k
            pts = polygon_box(cx, cy, w, h, -shape.get("rotation", 0))
            stroke = shape.get("stroke")
            d.polygon(pts, fill=fill_of(shape), outline=colour(stroke["color"]) if stroke else None,
                      width=int(stroke["width"] * k) if stroke else 0)
        image = Image.alpha_composite(image, layer)
    return image.resize((size, size), Image.LANCZOS)


def main() -> int:
    site = pathlib.Path(sys.argv[1])
    for size in SIZES:
        out = site / f"icon-{size}.png"
        draw_emblem(size).convert("RGB").save(out, optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
