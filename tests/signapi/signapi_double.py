#!/usr/bin/python3
"""A stand-in for the web application's signing API, for the tests of the signing client.

It serves the five requests of the remote signing flow over HTTPS on localhost, holds documents and
signing jobs, checks the returned signatures against the certificate given at initiate, compresses
answers as each request allows, answers odd things on demand and records every request it receives.
Standard library only, with Debian's python3-cryptography and python3-brotli.

Run it around a test program; the program learns the ports from the environment:

    signapi_double.py --fixtures DIR [--max-seconds N] -- COMMAND ARGS...

    KORVANE_SIGNAPI_PORT             HTTPS, certificate for "localhost" (leaf + intermediate of tls-root)
    KORVANE_SIGNAPI_OTHER_NAME_PORT  HTTPS, certificate for another host name, same chain
    KORVANE_SIGNAPI_OTHER_ROOT_PORT  HTTPS, certificate for "localhost" issued by tls-other-root
    KORVANE_SIGNAPI_SWITCHING_PORT   HTTPS, the localhost chain in two handshakes, then the other root's
                                     certificate in the third, and so on (counted from /control/reset); or
                                     the certificates the switching setting names, in turn
    KORVANE_SIGNAPI_HOST_NAME        the machine's host name, when it names a loopback address; then
    KORVANE_SIGNAPI_HOST_NAME_PORT   HTTPS on that address, certificate for that name, same chain as localhost
    KORVANE_SIGNAPI_CLOSED_PORT      a loopback port on which nothing listens
    KORVANE_SIGNAPI_CONTROL_PORT     plain HTTP on 127.0.0.1 for the tests: /control/...

Connections stay open between requests, as a real server keeps them, unless the connection setting is
"close": then every answer says "Connection: close" and ends its connection, so that each request meets a
new TLS handshake.

Control requests (JSON bodies): POST /control/reset (back to the settings below as they start, and the
connections still open are ended); POST /control/documents (one document, see Documents.add); POST
/control/overrides (a list of canned answers, see Overrides.add); POST /control/settings {"encoding":
"auto"|"identity"|"gzip"|"deflate"|"br", "connection": "keep-alive"|"close", "switching": a list of
"localhost", "renewed" (another certificate for localhost, same chain), "other-root" and "other-name"};
GET /control/requests (what was recorded, oldest first); GET /control/connections (the connections each
server accepted, by server name).
"""
import argparse
import base64
import datetime
import gzip
import hashlib
import json
import os
import signal
import ssl
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import brotli
from cryptography import x509
from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa, utils
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

# The longest any answer is held back, so that a stalled test cannot keep the double busy.
MAX_DELAY_SECONDS = 30
SHA256_DIGEST_INFO_PREFIX = bytes.fromhex("3031300d060960864801650304020105000420")


def digest_info(data):
    return SHA256_DIGEST_INFO_PREFIX + hashlib.sha256(data).digest()


def encode_body(body, encoding):
    """The body in one encoding; the 'broken-' forms claim an encoding the bytes do not hold."""
    if encoding in ("identity", None):
        return body
    if encoding == "gzip":
        return gzip.compress(body)
    if encoding == "deflate":
        return zlib.compress(body)
    if encoding == "deflate-raw":
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        return compressor.compress(body) + compressor.flush()
    if encoding == "br":
        return brotli.compress(body)
    if encoding.startswith("broken-"):
        return encode_body(body, encoding[len("broken-"):])[: max(1, len(body) // 3)] + b"\x00garbage"
    raise ValueError("unknown encoding " + encoding)


def header_name(encoding):
    return {"deflate-raw": "deflate"}.get(encoding, encoding).replace("broken-", "")


def offered_encodings(accept_encoding):
    return [part.split(";")[0].strip().lower() for part in (accept_encoding or "").split(",") if part.strip()]


class RawJson(str):
    """An answer's JSON text, sent as it is written."""


def json_bytes(answer):
    return answer.encode("utf-8") if isinstance(answer, RawJson) else json.dumps(answer).encode("utf-8")


class State:
    """Everything the double holds; one lock guards it."""

    def __init__(self):
        self.lock = threading.Lock()
        # The connections open now, so that a reset can end them: a client would otherwise carry on with
        # one secured before the reset.
        self.open_connections = set()
        self.reset()

    def reset(self):
        self.requests = []
        self.overrides = []
        self.documents = {}
        self.jobs = {}
        self.encoding = "auto"
        self.connection = "keep-alive"
        # The switching server's certificates, by name, in turn, and its handshakes so far.
        self.switching = ["localhost", "localhost", "other-root"]
        self.handshakes = 0
        # The connections each server accepted, by server name.
        self.connections = {}
        for connection in list(self.open_connections):
            try:
                # The plain socket's shutdown: the handler's thread still owns the TLS layer.
                socket.socket.shutdown(connection, socket.SHUT_RDWR)
            except OSError:
                pass

    def accepted(self, server_name):
        with self.lock:
            self.connections[server_name] = self.connections.get(server_name, 0) + 1

    def next_switching_certificate(self):
        with self.lock:
            self.handshakes += 1
            return self.switching[(self.handshakes - 1) % len(self.switching)]

    def record(self, server_name, handler, body):
        entry = {
            "server": server_name,
            "method": handler.command,
            "target": handler.path,
            "path": urllib.parse.urlsplit(handler.path).path,
            "query": urllib.parse.urlsplit(handler.path).query,
            "headers": [[name, value] for name, value in handler.headers.items()],
            "bodyBase64": base64.b64encode(body).decode("ascii"),
        }
        with self.lock:
            self.requests.append(entry)

    def take_override(self, method, path):
        with self.lock:
            for override in self.overrides:
                if override.get("path") == path and override.get("method", method) == method:
                    override["times"] -= 1
                    if override["times"] <= 0:
                        self.overrides.remove(override)
                    return dict(override)
        return None


class Api:
    """The five requests and the job states."""

    def __init__(self, state):
        self.state = state

    def add_document(self, spec):
        """spec: documentId, signCode, result (the document object) or resultJson (its JSON text, sent as
        written, so that numbers keep their form), contentBase64, hashCount or hashesToSign (sent as given
        instead of the computed ones), signatureName, pollsBeforeAwaiting, outcome
        ("complete"|"fail"|"never"), pollsBeforeCompleted."""
        with self.state.lock:
            self.state.documents[str(spec["documentId"])] = spec

    def handle(self, method, path, query, headers, body):
        params = urllib.parse.parse_qs(query, keep_blank_values=True)
        if method == "GET" and path == "/api/Sign/document":
            return self.document(params)
        if method == "POST" and path == "/api/Sign/initiate":
            return self.initiate(body)
        if method == "GET" and path.startswith("/api/Sign/status/"):
            return self.status(urllib.parse.unquote(path[len("/api/Sign/status/"):]), params)
        if method == "POST" and path == "/api/Sign/confirm":
            return self.confirm(headers.get("x-signingJobId"), body)
        if method == "PUT" and path == "/api/Sign/document/submit":
            return 200, {"success": True}
        return 404, {"message": "no such endpoint"}

    def document(self, params):
        with self.state.lock:
            spec = self.state.documents.get(params.get("documentId", [""])[0])
        if spec is None or params.get("signCode", [""])[0] != spec["signCode"]:
            return 404, {"success": False, "errorCode": "DocumentNotFound"}
        if "resultJson" in spec:
            return 200, RawJson('{"success":true,"result":' + spec["resultJson"] + "}")
        return 200, {"success": True, "result": spec["result"]}

    def initiate(self, body):
        request = json.loads(body)
        chain = request.get("certificateChainBase64") or []
        with self.state.lock:
            spec = next((d for d in self.state.documents.values() if d["signCode"] == request.get("signCode")), None)
            if spec is None or not chain:
                return 400, {"success": False, "errorCode": "InvalidInitiate"}
            leaf = x509.load_der_x509_certificate(base64.b64decode(chain[0]))
            content = base64.b64decode(spec.get("contentBase64", ""))
            hashes_to_sign = spec.get("hashesToSign") or [
                {"uniqueId": "h%d" % index, "digestInfoBase64": base64.b64encode(
                    digest_info(content + (b"#%d" % index if index else b""))).decode("ascii")}
                for index in range(spec.get("hashCount", 1))
            ]
            self.state.jobs[request["jobId"]] = {
                "spec": spec, "leaf": leaf, "polls": 0, "stage": "started", "hashes": hashes_to_sign,
                "initiate": request,
            }
        return 200, {"success": True}

    def status(self, job_id, params):
        with self.state.lock:
            job = self.state.jobs.get(job_id)
            if job is None or params.get("signCode", [""])[0] != job["spec"]["signCode"]:
                return 404, {"message": "no such job"}
            spec = job["spec"]
            job["polls"] += 1
            if job["stage"] == "started":
                if job["polls"] <= spec.get("pollsBeforeAwaiting", 0) or spec.get("outcome") == "never":
                    return 200, {"jobId": job_id, "status": "Processing"}
                if spec.get("outcome") == "fail":
                    return 200, {"jobId": job_id, "status": "FAILED", "error": "o servidor desistiu",
                                 "errorCode": "E_TEST"}
                job["stage"] = "awaiting"
            if job["stage"] == "awaiting":
                answer = {"jobId": job_id, "status": "AwaitingClientSignature", "hashesToSign": job["hashes"]}
                if "signatureName" in spec:
                    answer["signatureName"] = spec["signatureName"]
                return 200, answer
            if job["stage"] == "rejected":
                return 200, {"jobId": job_id, "status": "Failed", "error": job["error"], "errorCode": "InvalidSignature"}
            job["confirmedPolls"] = job.get("confirmedPolls", 0) + 1
            if job["confirmedPolls"] <= spec.get("pollsBeforeCompleted", 0):
                return 200, {"jobId": job_id, "status": "Sealing"}
            return 200, {"jobId": job_id, "status": "Completed", "signedDocuments": [{"documentId": spec["documentId"]}],
                         "signaturesUrl": ["https://signatures.korvane.example/" + job_id]}

    def confirm(self, job_id, body):
        request = json.loads(body)
        with self.state.lock:
            job = self.state.jobs.get(job_id or "")
            if job is None or job["stage"] != "awaiting":
                return 409, {"message": "job is not awaiting a signature"}
            job["confirm"] = request
            job["stage"] = "confirmed"
            error = self.check_signatures(job, request.get("clientSignatures") or [])
            if error:
                job["stage"] = "rejected"
                job["error"] = error
        return 200, {"success": True}

    @staticmethod
    def check_signatures(job, signatures):
        expected = {h["uniqueId"]: base64.b64decode(h["digestInfoBase64"])[-32:] for h in job["hashes"]}
        if sorted(s.get("uniqueId") for s in signatures) != sorted(expected):
            return "the signatures do not match the hashes"
        for signature in signatures:
            try:
                job["leaf"].public_key().verify(base64.b64decode(signature["signatureBase64"]),
                                                expected[signature["uniqueId"]], padding.PKCS1v15(),
                                                utils.Prehashed(hashes.SHA256()))
            except (InvalidSignature, ValueError):
                return "signature %s does not verify" % signature["uniqueId"]
        return None


def make_handler(server_name, state, api):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        # The headers and the body go out as they are written, as a server that keeps connections open
        # sends them: a client waiting for the body would otherwise hold back its acknowledgement.
        disable_nagle_algorithm = True

        def log_message(self, *args):
            pass

        def read_body(self):
            length = int(self.headers.get("Content-Length") or 0)
            return self.rfile.read(length) if length else b""

        def answer(self, status, body, content_type, encoding, extra_headers=None, framing=None):
            """framing: None (Content-Length), "chunked", "chunked-without-last-chunk" (then the connection
            closes), or "length-over" (a Content-Length 500 bytes more than the body, then the connection
            closes)."""
            offered = offered_encodings(self.headers.get("Accept-Encoding"))
            if encoding == "auto":
                encoding = next((e for e in ("br", "gzip", "deflate") if e in offered), "identity")
            elif encoding not in ("identity",) and header_name(encoding) not in offered and \
                    not encoding.startswith("broken-"):
                encoding = "identity"
            payload = encode_body(body, encoding)
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            if encoding != "identity":
                self.send_header("Content-Encoding", header_name(encoding))
            for name, value in (extra_headers or {}).items():
                self.send_header(name, value)
            # A body cut short can only end with its connection.
            if state.connection == "close" or framing in ("chunked-without-last-chunk", "length-over"):
                self.send_header("Connection", "close")
                self.close_connection = True
            if framing in ("chunked", "chunked-without-last-chunk"):
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                if payload:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(payload), payload))
                if framing == "chunked":
                    self.wfile.write(b"0\r\n\r\n")
                return
            self.send_header("Content-Length", str(len(payload) + (500 if framing == "length-over" else 0)))
            self.end_headers()
            self.wfile.write(payload)

        def handle_any(self):
            body = self.read_body()
            state.record(server_name, self, body)
            split = urllib.parse.urlsplit(self.path)
            override = state.take_override(self.command, split.path)
            try:
                if override is not None:
                    time.sleep(min(float(override.get("delaySeconds", 0)), MAX_DELAY_SECONDS))
                    content = base64.b64decode(override["bodyBase64"]) if "bodyBase64" in override \
                        else override.get("body", "").encode("utf-8")
                    self.answer(override.get("status", 200), content,
                                override.get("contentType", "application/json; charset=utf-8"),
                                override.get("encoding", state.encoding), override.get("headers"),
                                override.get("framing"))
                    return
                status, answer = api.handle(self.command, split.path, split.query, self.headers, body)
                self.answer(status, json_bytes(answer), "application/json; charset=utf-8", state.encoding)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                self.close_connection = True

        do_GET = do_POST = do_PUT = do_DELETE = handle_any

    return Handler


def make_control_handler(state, api):
    class Control(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def reply(self, status, value):
            payload = json.dumps(value).encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            self.wfile.write(payload)

        def do_GET(self):
            if self.path == "/control/requests":
                with state.lock:
                    return self.reply(200, list(state.requests))
            if self.path == "/control/connections":
                with state.lock:
                    return self.reply(200, dict(state.connections))
            return self.reply(404, {})

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            value = json.loads(self.rfile.read(length) or b"null")
            if self.path == "/control/reset":
                with state.lock:
                    state.reset()
            elif self.path == "/control/documents":
                api.add_document(value)
            elif self.path == "/control/overrides":
                with state.lock:
                    for override in value:
                        state.overrides.append(dict(override, times=override.get("times", 1)))
            elif self.path == "/control/settings":
                with state.lock:
                    state.encoding = value.get("encoding", state.encoding)
                    state.connection = value.get("connection", state.connection)
                    state.switching = value.get("switching", state.switching)
            else:
                return self.reply(404, {})
            return self.reply(200, {})

    return Control


class TlsServer(ThreadingHTTPServer):
    """Each connection's handshake runs on its own thread, so a stalled or refused one blocks nothing.
    contexts: the TLS context of every handshake, or a dict of contexts by name, for the switching server."""
    daemon_threads = True

    def __init__(self, name, state, api, contexts, address="127.0.0.1"):
        super().__init__((address, 0), make_handler(name, state, api))
        self.name = name
        self.contexts = contexts
        self.state = state

    def context(self):
        if isinstance(self.contexts, dict):
            return self.contexts[self.state.next_switching_certificate()]
        return self.contexts

    def finish_request(self, request, client_address):
        request.settimeout(MAX_DELAY_SECONDS * 2)
        self.state.accepted(self.name)
        try:
            secured = self.context().wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        with self.state.lock:
            self.state.open_connections.add(secured)
        try:
            self.RequestHandlerClass(secured, client_address, self)
        except OSError:
            # A connection that a reset ended under the handler.
            pass
        finally:
            with self.state.lock:
                self.state.open_connections.discard(secured)
            secured.close()


class ControlServer(ThreadingHTTPServer):
    daemon_threads = True


def tls_context(chain, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(chain, key)
    return context


def fixture_context(fixtures, name):
    return tls_context(os.path.join(fixtures, name + "-chain.pem"), os.path.join(fixtures, name + ".key"))


def issued_context(fixtures, folder, dns_name, issuer):
    """A context with a new server certificate for dns_name, issued by the fixture CA named issuer."""
    with open(os.path.join(fixtures, issuer + ".crt"), "rb") as f:
        issuer_pem = f.read()
    with open(os.path.join(fixtures, issuer + ".key"), "rb") as f:
        issuer_key = serialization.load_pem_private_key(f.read(), None)
    issuer_certificate = x509.load_pem_x509_certificate(issuer_pem)
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    now = datetime.datetime.now(datetime.timezone.utc)
    certificate = (x509.CertificateBuilder()
                   .subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, dns_name),
                                            x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Korvane Test")]))
                   .issuer_name(issuer_certificate.subject)
                   .public_key(key.public_key())
                   .serial_number(x509.random_serial_number())
                   .not_valid_before(now - datetime.timedelta(days=1))
                   .not_valid_after(now + datetime.timedelta(days=30))
                   .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
                   .add_extension(x509.KeyUsage(True, False, True, False, False, False, False, False, False),
                                  critical=True)
                   .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
                   .add_extension(x509.SubjectAlternativeName([x509.DNSName(dns_name)]), critical=False)
                   .sign(issuer_key, hashes.SHA256()))
    base = os.path.join(folder, dns_name + "-" + issuer)
    with open(base + ".key", "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    with open(base + "-chain.pem", "wb") as f:
        f.write(certificate.public_bytes(serialization.Encoding.PEM) + issuer_pem)
    return tls_context(base + "-chain.pem", base + ".key")


def loopback_host_name():
    """The machine's host name and its address, when that is a loopback one; else none."""
    name = socket.gethostname().lower()
    try:
        address = socket.gethostbyname(name)
    except OSError:
        return None
    return (name, address) if name != "localhost" and address.startswith("127.") else None


def closed_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start(fixtures, folder):
    """Starts the servers on free ports, with the certificates made for this run in folder; gives them and
    the state."""
    state = State()
    api = Api(state)
    contexts = {
        "localhost": fixture_context(fixtures, "tls-localhost"),
        "renewed": issued_context(fixtures, folder, "localhost", "tls-intermediate"),
        "other-root": issued_context(fixtures, folder, "localhost", "tls-other-root"),
        "other-name": fixture_context(fixtures, "tls-other-name"),
    }
    servers = {
        "localhost": TlsServer("localhost", state, api, contexts["localhost"]),
        "other-name": TlsServer("other-name", state, api, contexts["other-name"]),
        "other-root": TlsServer("other-root", state, api, contexts["other-root"]),
        "switching": TlsServer("switching", state, api, contexts),
        "control": ControlServer(("127.0.0.1", 0), make_control_handler(state, api)),
    }
    host = loopback_host_name()
    if host:
        servers["host-name"] = TlsServer("host-name", state, api,
                                         issued_context(fixtures, folder, host[0], "tls-intermediate"),
                                         address=host[1])
        servers["host-name"].host_name = host[0]
    for server in servers.values():
        threading.Thread(target=server.serve_forever, daemon=True).start()
    return servers, state


def environment_of(servers):
    """The variables that tell a test program where the servers are."""
    ports = {"localhost": "PORT", "other-name": "OTHER_NAME_PORT", "other-root": "OTHER_ROOT_PORT",
             "switching": "SWITCHING_PORT", "control": "CONTROL_PORT", "host-name": "HOST_NAME_PORT"}
    environment = {"KORVANE_SIGNAPI_" + ports[name]: str(server.server_address[1]) for name, server in servers.items()}
    environment["KORVANE_SIGNAPI_CLOSED_PORT"] = str(closed_port())
    if "host-name" in servers:
        environment["KORVANE_SIGNAPI_HOST_NAME"] = servers["host-name"].host_name
    return environment


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--max-seconds", type=float, default=900)
    parser.add_argument("command", nargs="+")
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="signapi-double-") as folder:
        return run(arguments, folder)


def run(arguments, folder):
    servers, _ = start(arguments.fixtures, folder)
    environment = dict(os.environ, **environment_of(servers))
    child = subprocess.Popen(arguments.command, env=environment, start_new_session=True)
    try:
        code = child.wait(timeout=arguments.max_seconds)
    except subprocess.TimeoutExpired:
        print("signapi double: the test ran longer than %.0f s; stopping it" % arguments.max_seconds, file=sys.stderr)
        os.killpg(child.pid, signal.SIGTERM)
        child.wait()
        code = 1
    for server in servers.values():
        server.shutdown()
    return code


if __name__ == "__main__":
    sys.exit(main())
