#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1 as a web host would (scripts/web.sh runs it).

usage: web-serve.py FOLDER PORT

Each file goes out with its right type (WebAssembly, the manifest, the packages), gzipped when the
browser takes gzip and the type is one that shrinks (not the PNG icons), and with "Cache-Control:
no-cache": the names carry no version, so a browser asks again each time (answered "not modified"
when the file is the same), and the page's service worker is what keeps them for offline starts.
"""
import functools
import gzip
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".md": "text/markdown; charset=utf-8",
    ".png": "image/png",
    "": "text/plain; charset=utf-8",
}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".md", ""}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = TYPES
    gzipped = {}  # (path, mtime) -> bytes, made once per file version

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        extension = os.path.splitext(path)[1]
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (takes_gzip and extension in COMPRESSED and os.path.isfile(path)):
            return super().send_head()
        stat = os.stat(path)
        key = (path, stat.st_mtime_ns)
        body = self.gzipped.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 6)
            self.gzipped[key] = body
        etag = '"%x-%x-gz"' % (stat.st_mtime_ns, stat.st_size)
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
        self.end_headers()
        return _Body(body)


class _Body:
    """The gzipped bytes as the file object send_head returns."""

    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web-serve.py FOLDER PORT")
    handler = functools.partial(Handler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
