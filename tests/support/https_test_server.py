#!/usr/bin/env python3
"""An https server for the update tests: serves a folder and a few hostile answers.

usage: https_test_server.py FOLDER CERT KEY
Prints the port it listens on (127.0.0.1), then serves until killed:
  /files/NAME          the file FOLDER/NAME
  /nolength/NAME       the file without a Content-Length
  /truncated/NAME      announces the file's length, sends half and closes
  /longer/NAME         announces half the file's length and sends all of it
  /slow/NAME           the file in 1 KiB blocks, 50 ms apart
  /redirect/PATH       302 to https://127.0.0.1:PORT/PATH
  /redirect-http/PATH  302 to http://127.0.0.1:PORT/PATH
  /asked/ANYTHING      the request's User-Agent, Accept, Pragma and Cache-Control, a line each
  anything else        404 with an HTML page
"""
import http.server
import os
import ssl
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_bytes(self, status, body, length=None, close=False):
        self.send_response(status)
        if length is not None:
            self.send_header("Content-Length", str(length))
        if close or length is None:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def read_file(self, name):
        path = os.path.join(self.server.folder, os.path.basename(name))
        try:
            with open(path, "rb") as f:
                return f.read()
        except OSError:
            return None

    def do_GET(self):
        parts = self.path.split("/", 2)
        kind = parts[1] if len(parts) > 1 else ""
        rest = parts[2] if len(parts) > 2 else ""
        port = self.server.server_address[1]
        if kind in ("redirect", "redirect-http"):
            scheme = "https" if kind == "redirect" else "http"
            self.send_response(302)
            self.send_header("Location", "%s://127.0.0.1:%d/%s" % (scheme, port, rest))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if kind == "asked":
            names = ("User-Agent", "Accept", "Pragma", "Cache-Control")
            told = "".join("%s\n" % self.headers.get(name, "") for name in names).encode()
            self.send_bytes(200, told, len(told))
            return
        body = self.read_file(rest) if kind in ("files", "nolength", "truncated", "longer", "slow") else None
        if body is None:
            page = b"<html><body>404 Not Found</body></html>"
            self.send_bytes(404, page, len(page))
            return
        if kind == "files":
            self.send_bytes(200, body, len(body))
        elif kind == "nolength":
            self.send_bytes(200, body, None)
        elif kind == "truncated":
            self.send_bytes(200, body[: len(body) // 2], len(body), close=True)
        elif kind == "longer":
            self.send_bytes(200, body, len(body) // 2, close=True)
        elif kind == "slow":
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                for i in range(0, len(body), 1024):
                    self.wfile.write(body[i : i + 1024])
                    self.wfile.flush()
                    time.sleep(0.05)
            except OSError:
                pass


def main():
    folder, cert, key = sys.argv[1:4]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.folder = folder
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
