#!/usr/bin/env python3
"""Serves the browser build's site folder on 127.0.0.1, with the types a browser needs for the
game's files (.wasm above all) and no caching of its own, so the page's offline worker is the
one copy. Prints the address once it listens. Usage: serve_web.py SITE_DIR [PORT] [--isolated]
--isolated sends the headers that make the pages cross-origin isolated, where the browser
times with microseconds instead of a tenth of a millisecond (the bench pages)."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    isolated = False

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, fmt, *args):  # quiet: the game's own log is in the browser
        pass


def main() -> int:
    args = [a for a in sys.argv[1:] if a != "--isolated"]
    Handler.isolated = len(args) < len(sys.argv) - 1
    site = args[0]
    port = int(args[1]) if len(args) > 1 else 8080
    handler = functools.partial(Handler, directory=site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
