"""The program's main job: one whole browser session against the real korvane-pallox.exe under Wine,
started as a browser starts it. The status, a demo certificate of the user's store listed, a PKCS#12 file
opened through the file picker and the password dialog, two hashes signed in the real task dialog and
checked with openssl, a declined request, and the browser going away. Every exchanged message is printed.
The driver answers the dialogs unless --person is given, when a person at the display answers them."""
import base64
import hashlib
import json
import os
import subprocess
import sys
import tempfile

from korvane_exe import (Helper, Host, SeededCertificate, Wine, options, request, shortened, status_payload,
                         windows_path)

EXTENSION = "chrome-extension://abcdefghijklmnopabcdefghijklmnop/"
PARENT_WINDOW = "--parent-window=460226"
FIXTURE_PASSWORD = "Korvane-Test-1"
DOCUMENTS = [("doc-1", "contrato.pdf", b"Contrato de prestacao de servicos"),
             ("doc-2", "anexo.pdf", b"Anexo I: condicoes gerais")]
VERIFIER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                        "verify-exported-signatures.sh")


def compact(payload):
    try:
        return json.dumps(shortened(json.loads(payload)), ensure_ascii=False)
    except ValueError:
        return repr(payload)


def note(line):
    print("  " + line, flush=True)


class Session:
    def __init__(self, opts):
        self.opts = opts
        self.wine = Wine(opts)
        self.host = None
        self.bound = 150 if opts.person else 60
        self.file_certificate_id = None
        with open(os.path.join(opts.fixtures, "leaf-a.der"), "rb") as f:
            self.store_certificate = f.read()
        with open(os.path.join(opts.fixtures, "rsa-nonrep.der"), "rb") as f:
            self.file_certificate = f.read()

    def send(self, command, **arguments):
        payload = request(command, self.opts.production_origin, **arguments)
        print("browser -> host: " + compact(payload), flush=True)
        self.host.send(payload)

    def receive(self):
        payload = self.host.receive(self.bound)
        if payload is None:
            note("no answer")
            return None
        print("host -> browser: " + compact(payload), flush=True)
        try:
            return json.loads(payload)
        except ValueError:
            return None

    def user(self, *actions, tell):
        """The user at the prompts: the driver, or a person told what to do."""
        if self.opts.person:
            note("you: " + tell)
            return None
        note("user: " + tell)
        return Helper(self.wine, self.opts.answerer, list(actions))

    def answered(self, user):
        return user is None or user.finished(self.bound)

    def listed_id(self, answer, der, source):
        for entry in (answer or {}).get("certificates", []):
            if entry.get("source") == source and base64.b64decode(entry.get("certificate", "")) == der:
                return entry.get("certificateId")
        return None

    # The steps: each returns whether the host answered as expected.

    def unprompted_status(self):
        payload = self.host.receive(self.bound)
        print("host -> browser: " + compact(payload or b""), flush=True)
        return payload == status_payload(self.opts)

    def status(self):
        self.send("status")
        return self.receive() == json.loads(status_payload(self.opts))

    def list_store(self):
        self.send("list-certificates")
        certificate_id = self.listed_id(self.receive(), self.store_certificate, "store")
        if certificate_id:
            note("the demo certificate of the store is listed as " + certificate_id)
        return certificate_id is not None

    def open_file(self):
        path = windows_path(os.path.join(self.opts.fixtures, "password.p12"))
        user = self.user("pick-file", path, "type-password", FIXTURE_PASSWORD,
                         tell=f"picks {path}, types the password (in password.txt beside it) and opens it")
        self.send("open-certificate-file")
        answer = self.receive()
        if not self.answered(user):
            note("the file picker or the password dialog was not answered")
            return False
        self.file_certificate_id = self.listed_id(answer, self.file_certificate, "file")
        if self.file_certificate_id:
            note("the file's certificate is listed as " + self.file_certificate_id)
        return self.file_certificate_id is not None and len(answer["certificates"]) == 1

    def sign_request(self):
        hashes = [{"id": key, "hash": base64.b64encode(hashlib.sha256(content).digest()).decode()}
                  for key, _, content in DOCUMENTS]
        self.send("sign", certificateId=self.file_certificate_id, hashFunction="SHA-256", hashes=hashes,
                  documents=[name for _, name, _ in DOCUMENTS])

    def sign_confirmed(self):
        user = self.user("press-sign", tell="presses the sign link of the confirmation")
        self.sign_request()
        answer = self.receive() or {}
        if not self.answered(user):
            note("the confirmation was not answered")
            return False
        signatures = answer.get("signatures", [])
        expected_algorithm = {"cryptoAlgorithm": "RSA", "hashFunction": "SHA-256", "paddingScheme": "PKCS1.5"}
        if answer.get("signatureAlgorithm") != expected_algorithm or len(signatures) != len(DOCUMENTS):
            note("expected one RSA PKCS#1 v1.5 signature per hash")
            return False
        return self.verified(signatures)

    def verified(self, signatures):
        """Each signature checked with openssl against the certificate's public key."""
        with tempfile.TemporaryDirectory() as folder:
            for (key, _, content), entry in zip(DOCUMENTS, signatures):
                if entry.get("id") != key:
                    note("the signatures are not in request order")
                    return False
                for suffix, data in (("certificate.der", self.file_certificate),
                                     ("hash.bin", hashlib.sha256(content).digest()),
                                     ("signature.bin", base64.b64decode(entry.get("signature", "")))):
                    with open(os.path.join(folder, f"{key}-{suffix}"), "wb") as f:
                        f.write(data)
            check = subprocess.run(["bash", VERIFIER, folder], capture_output=True, text=True)
            for line in check.stdout.splitlines() + check.stderr.splitlines():
                note("openssl: " + line)
            return check.returncode == 0

    def sign_declined(self):
        user = self.user("press-cancel", tell="presses the cancel link of the confirmation")
        self.sign_request()
        answer = self.receive() or {}
        return self.answered(user) and answer.get("error", {}).get("code") == "ERR_USER_CANCELLED"

    def browser_leaves(self):
        self.host.close_input()
        code = self.host.wait()
        note(f"korvane-pallox.exe exited with {code}")
        # Its diagnostics (and Wine's own notes, which no setting silences) are shown, not judged.
        for line in self.host.stderr.decode(errors="replace").splitlines():
            note("standard error: " + line)
        if self.host.rest() or self.host.trailing:
            note("it wrote after its last answer: " + repr((self.host.rest(), self.host.trailing)))
            return False
        return code == 0

    def run(self):
        steps = [
            ("the unprompted status", self.unprompted_status),
            ("status", self.status),
            ("list-certificates with a demo certificate in the user's store", self.list_store),
            ("open-certificate-file: password.p12 through the file picker and the password dialog", self.open_file),
            ("sign two hashes, confirmed", self.sign_confirmed),
            ("sign, declined", self.sign_declined),
        ]
        args = [EXTENSION, PARENT_WINDOW]
        print("korvane-pallox.exe " + " ".join(args), flush=True)
        self.host = Host(self.wine, self.opts.exe, args)
        passed = True
        for number, (title, step) in enumerate(steps, 1):
            print(f"\nstep {number}: {title}", flush=True)
            if not step():
                print(f"korvane-pallox: step {number} failed: {title}", file=sys.stderr, flush=True)
                passed = False
                break
        print(f"\nstep {len(steps) + 1}: the browser closes the host's input", flush=True)
        passed = self.browser_leaves() and passed
        return passed


def main():
    opts = options()
    session = Session(opts)
    # leaf-a, the first key-bearing certificate of two-keys.p12, is the demo certificate of the store.
    with SeededCertificate(session.wine, opts, os.path.join(opts.fixtures, "two-keys.p12"), FIXTURE_PASSWORD):
        passed = session.run()
    print("\nsession: " + ("every step gave the expected answer" if passed else "FAILED"), flush=True)
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
