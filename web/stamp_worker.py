#!/usr/bin/python3
"""Names the offline worker's cache after the site's files, so a new build replaces the old
copies in the players' browsers. Usage: stamp_worker.py SITE_DIR"""
import hashlib
import pathlib
import sys

FILES = ["index.html", "host.js", "ricochet.js", "ricochet.wasm", "ricochet.data", "manifest.webmanifest",
         "icon-192.png", "icon-512.png"]


def main() -> int:
    site = pathlib.Path(sys.argv[1])
    digest = hashlib.sha256()
    for name in FILES:
        digest.update((site / name).read_bytes())
    worker = site / "sw.js"
    text = worker.read_text().replace("__BUILD__", digest.hexdigest()[:16])
    worker.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
