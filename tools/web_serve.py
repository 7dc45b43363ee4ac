"""Serves the game's site on the loopback address, each file with its type:
the browser compiles game.wasm while it downloads only as application/wasm,
and installs the page only with its manifest and service worker typed right.

    python3 tools/web_serve.py SITE_DIR PORT   (PORT 0: any free port)"""

import functools
import http.server
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".html": "text/html",
    ".css": "text/css",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print("Serving the game at http://127.0.0.1:%d/ (Ctrl+C stops it)" % server.server_port,
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
