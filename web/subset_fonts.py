#!/usr/bin/python3
"""Writes the game's two fonts cut down to the characters its texts use.

The characters are every one in the content folder's files and in the game's sources (texts
made in code), plus printable ASCII, so any number or name the game composes still renders.
Usage: subset_fonts.py CONTENT_DIR OUT_DIR
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def used_characters(content: pathlib.Path, sources: pathlib.Path) -> set:
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= set("\u00a0\u2026\u00d7\u2013\u2014\u2019\u201c\u201d\u00b7")
    for root in (content, sources):
        for f in root.rglob("*"):
            if f.is_file():
                try:
                    chars |= set(f.read_text(encoding="utf-8"))
                except UnicodeDecodeError:
                    pass
    return {c for c in chars if c.isprintable() or c == " "}


def cut(font: TTFont, chars: set, out: pathlib.Path) -> None:
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    font.save(str(out))


def main() -> int:
    content, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    sources = content.parent / "src"
    out.mkdir(parents=True, exist_ok=True)
    chars = used_characters(content, sources)
    cut(TTFont(LATIN), chars, out / "DejaVuSans.ttf")
    # The game opens the collection's first face; a single face under the same name reads
    # the same way.
    cut(TTCollection(CJK).fonts[0], chars, out / "wqy-microhei.ttc")
    return 0


if __name__ == "__main__":
    sys.exit(main())
