#!/usr/bin/env python3
"""Serves the web build on localhost. The game's worker threads share memory, which a browser
allows only to a cross-origin isolated page: every answer carries the two headers for it.

    scripts/web-serve.py [--port N] [FOLDER]     (default: port 8080, build-web/)
"""
import argparse
import functools
import http.server
import os
import sys


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def serve(folder, port, ready=None):
    handler = functools.partial(IsolatedHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    if ready:
        ready(server)
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build-web"))
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "velmora.html")):
        sys.exit(f"web-serve: no velmora.html in {folder} (scripts/web-build.sh builds it)")
    server = serve(folder, args.port)
    print(f"Velmora Dream is served at http://127.0.0.1:{server.server_address[1]}/velmora.html (Ctrl+C stops)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
