"""Serves the deployed folder as its README asks of a host: the brotli or gzip copy of a file, with its
encoding, to a browser that accepts it; the content types of the game's files; no-cache for the
service worker and the page.

Usage: python3 serve.py FOLDER PORT BIND
"""
import functools
import http.server
import os
import sys

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.json': 'application/json', '.bin': 'application/octet-stream', '.svg': 'image/svg+xml',
         '.png': 'image/png', '.ico': 'image/x-icon', '.woff2': 'font/woff2', '.md': 'text/markdown; charset=utf-8'}
FRESH = {'sw.js', 'index.html', 'manifest.json'}


def accepted(header):
    """The encodings an Accept-Encoding header allows (those not given q=0)."""
    names = set()
    for part in header.split(','):
        name, _, params = part.strip().partition(';')
        if params.replace(' ', '') not in ('q=0', 'q=0.0', 'q=0.00', 'q=0.000'):
            names.add(name.strip().lower())
    return names


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        name = os.path.basename(path)
        ctype = TYPES.get(os.path.splitext(name)[1], 'application/octet-stream')
        encodings = accepted(self.headers.get('Accept-Encoding', ''))
        sent, encoding = path, None
        for coding, ending in (('br', '.br'), ('gzip', '.gz')):
            if coding in encodings and os.path.isfile(path + ending):
                sent, encoding = path + ending, coding
                break
        try:
            f = open(sent, 'rb')
        except OSError:
            self.send_error(404)
            return None
        self.send_response(200)
        self.send_header('Content-Type', ctype)
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        if os.path.isfile(path + '.br') or os.path.isfile(path + '.gz'):
            self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache' if name in FRESH else 'max-age=3600')
        self.end_headers()
        return f


def main():
    folder, port, bind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer((bind, port), handler) as server:
        server.serve_forever()


if __name__ == '__main__':
    main()
