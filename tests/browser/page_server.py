"""The demo page's own HTTPS server (standard library only), on loopback: it serves the page, takes the
page's reports (POST /report, one JSON event each) and holds GET /wait/NAME until the driver releases
NAME, so the driver can step in between two of the page's moves."""
import json
import os
import ssl
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PAGE_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page")
FILES = {"/": ("index.html", "text/html; charset=utf-8"),
         "/page.js": ("page.js", "text/javascript; charset=utf-8"),
         "/x509.js": ("x509.js", "text/javascript; charset=utf-8")}
# The longest a /wait request is held: a driver that never releases it does not keep a thread forever.
WAIT_BOUND = 600


class PageServer:
    def __init__(self, address, certificate_chain, key):
        self._events = []
        self._taken = 0
        self._released = set()
        self._changed = threading.Condition()
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate_chain, key)
        self._server = ThreadingHTTPServer(address, self._handler())
        self._server.daemon_threads = True
        self._server.socket = context.wrap_socket(self._server.socket, server_side=True)
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self.release_all()
        self._server.shutdown()
        self._server.server_close()
        return False

    def next_event(self, bound):
        """The page's next report (the page sends them one after another); None when none came in time."""
        with self._changed:
            if not self._changed.wait_for(lambda: len(self._events) > self._taken, timeout=bound):
                return None
            self._taken += 1
            return self._events[self._taken - 1]

    def release(self, name):
        with self._changed:
            self._released.add(name)
            self._changed.notify_all()

    def release_all(self):
        with self._changed:
            self._released.add(None)
            self._changed.notify_all()

    def _report(self, event):
        with self._changed:
            self._events.append(event)
            self._changed.notify_all()

    def _wait(self, name):
        with self._changed:
            return self._changed.wait_for(lambda: name in self._released or None in self._released,
                                          timeout=WAIT_BOUND)

    def _handler(self):
        server = self

        class Handler(BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def _answer(self, status, body=b"", content_type="text/plain; charset=utf-8"):
                self.send_response(status)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

            def do_GET(self):
                path = self.path.split("?", 1)[0]
                if path.startswith("/wait/"):
                    self._answer(200 if server._wait(path[len("/wait/"):]) else 504)
                    return
                if path not in FILES:
                    self._answer(404)
                    return
                name, content_type = FILES[path]
                with open(os.path.join(PAGE_FOLDER, name), "rb") as f:
                    self._answer(200, f.read(), content_type)

            def do_POST(self):
                if self.path != "/report":
                    self._answer(404)
                    return
                length = int(self.headers.get("Content-Length", "0"))
                try:
                    event = json.loads(self.rfile.read(length))
                except ValueError:
                    self._answer(400)
                    return
                event["origin"] = self.headers.get("Origin")
                server._report(event)
                self._answer(204)

        return Handler
