#!/usr/bin/python3
"""Checks the signing API test server itself, so the client tests stand on a correct double.

Usage: test_signapi_double.py FIXTURES_DIR
"""
import base64
import gzip
import http.client
import json
import os
import socket
import ssl
import sys
import tempfile
import unittest
import zlib

import brotli
from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, utils

import signapi_double

FIXTURES = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("KORVANE_FIXTURES", "")


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


class DoubleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="signapi-double-test-")
        cls.servers, cls.state = signapi_double.start(FIXTURES, cls.folder.name)
        cls.context = ssl.create_default_context(cafile=os.path.join(FIXTURES, "tls-root.crt"))

    @classmethod
    def tearDownClass(cls):
        for server in cls.servers.values():
            server.shutdown()
            server.server_close()
        cls.folder.cleanup()

    def setUp(self):
        self.control("/control/reset", {})
        self.control("/control/documents", {
            "documentId": 42, "signCode": "c0de", "result": {"id": 42, "name": "Contrato"},
            "contentBase64": base64.b64encode(b"%PDF-1.7 test").decode(), "hashCount": 2,
            "signatureName": "Assinatura", "pollsBeforeAwaiting": 1, "pollsBeforeCompleted": 1})

    def control(self, path, value):
        connection = http.client.HTTPConnection("127.0.0.1", self.servers["control"].server_address[1], timeout=10)
        connection.request("POST", path, json.dumps(value))
        response = connection.getresponse()
        response.read()
        connection.close()
        self.assertEqual(response.status, 200)

    def call(self, method, target, body=None, headers=None, accept="identity"):
        connection = http.client.HTTPSConnection("localhost", self.servers["localhost"].server_address[1],
                                                 context=self.context, timeout=10)
        connection.request(method, target, body=json.dumps(body) if body is not None else None,
                           headers=dict({"Accept-Encoding": accept}, **(headers or {})))
        response = connection.getresponse()
        try:
            return response.status, response.getheader("Content-Encoding"), response.read()
        finally:
            connection.close()

    def json_call(self, method, target, body=None, headers=None):
        status, _, payload = self.call(method, target, body, headers)
        return status, json.loads(payload)

    def start_job(self, job_id):
        chain = [base64.b64encode(fixture("rsa-nonrep.der")).decode()]
        status, _ = self.json_call("POST", "/api/Sign/initiate", {"jobId": job_id, "provider": 2, "signCode": "c0de",
                                                                  "certificateChainBase64": chain})
        self.assertEqual(status, 200)
        self.assertEqual(self.json_call("GET", "/api/Sign/status/%s?signCode=c0de" % job_id)[1]["status"], "Processing")
        return self.json_call("GET", "/api/Sign/status/%s?signCode=c0de" % job_id)[1]

    def signatures(self, awaiting, key_name="rsa-nonrep.key"):
        key = serialization.load_pem_private_key(fixture(key_name), None)
        return [{"uniqueId": h["uniqueId"], "signatureBase64": base64.b64encode(key.sign(
            base64.b64decode(h["digestInfoBase64"])[-32:], padding.PKCS1v15(), utils.Prehashed(hashes.SHA256()))).decode()}
            for h in awaiting["hashesToSign"]]

    def test_a_whole_signing_completes_with_good_signatures(self):
        self.assertEqual(self.json_call("GET", "/api/Sign/document?signCode=c0de&documentId=42"),
                         (200, {"success": True, "result": {"id": 42, "name": "Contrato"}}))
        awaiting = self.start_job("job-1")
        self.assertEqual(awaiting["status"], "AwaitingClientSignature")
        self.assertEqual(len(awaiting["hashesToSign"]), 2)
        self.assertEqual(base64.b64decode(awaiting["hashesToSign"][0]["digestInfoBase64"]),
                         signapi_double.digest_info(b"%PDF-1.7 test"))
        self.json_call("POST", "/api/Sign/confirm", {"signCode": "c0de", "clientSignatures": self.signatures(awaiting)},
                       {"x-signingJobId": "job-1"})
        self.assertEqual(self.json_call("GET", "/api/Sign/status/job-1?signCode=c0de")[1]["status"], "Sealing")
        completed = self.json_call("GET", "/api/Sign/status/job-1?signCode=c0de")[1]
        self.assertEqual(completed["status"], "Completed")
        self.assertEqual(self.json_call("PUT", "/api/Sign/document/submit?signCode=c0de", {})[0], 200)

    def test_a_signature_by_another_key_fails_the_job(self):
        awaiting = self.start_job("job-2")
        self.json_call("POST", "/api/Sign/confirm",
                       {"clientSignatures": self.signatures(awaiting, "leaf-a.key")}, {"x-signingJobId": "job-2"})
        failed = self.json_call("GET", "/api/Sign/status/job-2?signCode=c0de")[1]
        self.assertEqual((failed["status"], failed["errorCode"]), ("Failed", "InvalidSignature"))

    def test_answers_are_compressed_only_as_the_request_allows(self):
        decoders = {"br": brotli.decompress, "gzip": gzip.decompress, "deflate": zlib.decompress, None: bytes}
        for accept, expected in (("gzip, deflate, br", "br"), ("gzip", "gzip"), ("deflate", "deflate"),
                                 ("identity", None), ("", None)):
            status, encoding, payload = self.call("GET", "/api/Sign/document?signCode=c0de&documentId=42", accept=accept)
            self.assertEqual((status, encoding), (200, expected))
            self.assertEqual(json.loads(decoders[encoding](payload))["result"]["id"], 42)

    def test_overrides_answer_once_and_every_request_is_recorded(self):
        self.control("/control/overrides", [{"path": "/api/Sign/document", "status": 500,
                                             "contentType": "text/html", "body": "<h1>x</h1>", "encoding": "gzip"}])
        status, encoding, payload = self.call("GET", "/api/Sign/document?signCode=c0de&documentId=42",
                                              headers={"X-Sign-Session": "1"}, accept="gzip")
        self.assertEqual((status, encoding, gzip.decompress(payload)), (500, "gzip", b"<h1>x</h1>"))
        self.assertEqual(self.call("GET", "/api/Sign/document?signCode=c0de&documentId=42")[0], 200)
        self.call("POST", "/api/Sign/initiate", {"jobId": "j"})
        records = self.state.requests
        self.assertEqual([r["target"] for r in records],
                         ["/api/Sign/document?signCode=c0de&documentId=42"] * 2 + ["/api/Sign/initiate"])
        self.assertIn(["X-Sign-Session", "1"], records[0]["headers"])
        self.assertEqual(base64.b64decode(records[2]["bodyBase64"]), b'{"jobId": "j"}')

    def raw_answer(self, target):
        """Everything the localhost server sends for a GET of target, up to its closing the connection."""
        with socket.create_connection(("127.0.0.1", self.servers["localhost"].server_address[1]), timeout=10) as raw:
            with self.context.wrap_socket(raw, server_hostname="localhost") as secured:
                secured.sendall(b"GET " + target.encode() + b" HTTP/1.1\r\nHost: localhost\r\n"
                                b"Accept-Encoding: identity\r\nConnection: close\r\n\r\n")
                received = b""
                while True:
                    try:
                        part = secured.recv(65536)
                    except ssl.SSLError:
                        break
                    if not part:
                        break
                    received += part
        head, _, body = received.partition(b"\r\n\r\n")
        return head.decode("latin-1").split("\r\n"), body

    def test_the_framing_overrides_send_what_they_claim(self):
        cases = [("length-over", "Content-Length: 502", b"{}"),
                 ("chunked", "Transfer-Encoding: chunked", b"2\r\n{}\r\n0\r\n\r\n"),
                 ("chunked-without-last-chunk", "Transfer-Encoding: chunked", b"2\r\n{}\r\n")]
        for framing, header, body in cases:
            with self.subTest(framing):
                self.control("/control/overrides", [{"path": "/framed", "body": "{}", "framing": framing,
                                                     "encoding": "identity"}])
                head, received = self.raw_answer("/framed")
                self.assertIn(header, head)
                self.assertEqual(received, body)

    def test_the_switching_server_presents_its_certificates_in_turn(self):
        def presented():
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
            context.check_hostname = False
            context.verify_mode = ssl.CERT_NONE
            with socket.create_connection(("127.0.0.1", self.servers["switching"].server_address[1]), timeout=10) as raw:
                with context.wrap_socket(raw, server_hostname="localhost") as secured:
                    return x509.load_der_x509_certificate(secured.getpeercert(binary_form=True))

        intermediate = "O=Korvane Test,CN=Korvane Test TLS Intermediate"
        other_root = "O=Korvane Test,CN=Korvane Other TLS Root"
        cases = [("by default another root at every third handshake", None,
                  [intermediate, intermediate, other_root, intermediate]),
                 ("as the setting names them", ["localhost", "renewed", "other-name", "other-root"],
                  [intermediate, intermediate, intermediate, other_root])]
        for name, switching, issuers in cases:
            with self.subTest(name):
                self.control("/control/reset", {})
                if switching:
                    self.control("/control/settings", {"switching": switching})
                seen = [presented() for _ in range(4)]
                self.assertEqual([certificate.issuer.rfc4514_string() for certificate in seen], issuers)
                self.assertEqual(self.state.connections["switching"], 4)
        localhost, renewed, other_name, _ = seen
        self.assertEqual(localhost.public_bytes(serialization.Encoding.DER),
                         x509.load_pem_x509_certificate(fixture("tls-localhost.crt")).public_bytes(
                             serialization.Encoding.DER))
        self.assertEqual(renewed.subject, localhost.subject)
        self.assertNotEqual(renewed.public_key().public_numbers(), localhost.public_key().public_numbers())
        self.assertNotEqual(other_name.subject, localhost.subject)

    def test_connections_stay_open_unless_the_setting_closes_them(self):
        cases = [("keep-alive", None, 1), ("close", "close", 2)]
        for setting, connection_header, connections in cases:
            with self.subTest(setting):
                self.control("/control/reset", {})
                self.control("/control/settings", {"connection": setting})
                connection = http.client.HTTPSConnection(
                    "localhost", self.servers["localhost"].server_address[1], context=self.context, timeout=10)
                try:
                    for _ in range(2):
                        connection.request("PUT", "/api/Sign/document/submit", body=b"{}")
                        response = connection.getresponse()
                        self.assertEqual((response.status, response.read()), (200, b'{"success": true}'))
                        self.assertEqual(response.getheader("Connection"), connection_header)
                finally:
                    connection.close()
                self.assertEqual(self.state.connections["localhost"], connections)

    def test_a_reset_ends_the_connections_kept_open(self):
        connection = http.client.HTTPSConnection(
            "localhost", self.servers["localhost"].server_address[1], context=self.context, timeout=10)
        try:
            connection.request("PUT", "/api/Sign/document/submit", body=b"{}")
            connection.getresponse().read()
            self.control("/control/reset", {})
            self.assertEqual(connection.sock.recv(1), b"")
        finally:
            connection.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
