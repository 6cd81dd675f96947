#!/usr/bin/env python3
"""Serves a folder over HTTP with the WebAssembly MIME type (browsers compile
a module while it downloads only when it comes as application/wasm)."""
import argparse
import functools
import http.server


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("root")
    a = ap.parse_args()
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=a.root)
    handler.func.extensions_map = {**handler.func.extensions_map, ".wasm": "application/wasm",
                                   ".data": "application/octet-stream", ".js": "text/javascript"}
    with http.server.ThreadingHTTPServer((a.host, a.port), handler) as server:
        print(f"web: serving {a.root} on http://{a.host}:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
