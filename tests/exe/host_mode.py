"""korvane-pallox.exe as a browser starts it on Windows ("chrome-extension://ID/" then "--parent-window=N"),
over the real process pipes: the protocol's answers byte for byte, the end of input while a confirmation
is open, and a start without a standard input handle."""
import base64
import fcntl
import hashlib
import json
import os
import re
import select
import struct
import subprocess
import sys
import termios
import time

from korvane_exe import (ANSWER_BOUND, Checks, Child, Helper, Host, SeededCertificate, Wine, error_payload, frame,
                         options, request, split_frames, status_payload)

EXTENSION = "chrome-extension://abcdefghijklmnopabcdefghijklmnop/"
CHROME_ARGS = [EXTENSION, "--parent-window=460226"]
# The host ends within hundredths of a second once its input ends; the bound leaves room for a loaded
# machine, not for a host that lingers.
INPUT_END_BOUND = 2
FIXTURE_PASSWORD = "Korvane-Test-1"


def invalid(message):
    return error_payload("ERR_INVALID_ARGUMENT", message)


def refused():
    return error_payload("ERR_ORIGIN_REFUSED", "The requesting origin is not allowed.")


def protocol(wine, opts, checks):
    with checks.case("the protocol over the process pipes"):
        host = Host(wine, opts.exe, CHROME_ARGS)
        origin = opts.production_origin
        checks.equal("the status frame comes first", host.receive(), status_payload(opts))
        exchanges = [
            ("status", frame(request("status", origin)), status_payload(opts)),
            ("status in English", frame(request("status", origin, lang="en")), status_payload(opts)),
            ("a development origin", frame(request("status", "https://sign-dev.korvane.example")), refused()),
            ("an unknown command", frame(request("bogus", origin)), invalid("Unknown command.")),
            ("a null request", frame(b"null"), invalid("Empty request.")),
            ("arguments that are no object", frame(b'{"command":"status","arguments":[]}'),
             invalid("arguments must be an object.")),
            ("a bad language", frame(request("status", origin, lang="PT")),
             invalid("lang must be an ISO 639-1 code.")),
            # Declared one byte above the limit: drained and refused, and the host serves on.
            ("an oversized frame", frame(b" " * 65537), invalid("Message exceeds the 65536-byte limit.")),
            ("status after the oversized frame", frame(request("status", origin)), status_payload(opts)),
        ]
        for label, data, answer in exchanges:
            host.send_bytes(data)
            checks.equal(label, host.receive(), answer)
        host.send(b"")
        malformed = host.receive() or b""
        checks.true("an empty frame is a malformed request",
                    malformed.startswith(b'{"error":{"code":"ERR_INVALID_ARGUMENT","message":"Malformed request: '),
                    repr(malformed))
        host.close_input()
        checks.equal("exit code at the end of input", host.wait(INPUT_END_BOUND), 0)
        checks.equal("nothing more on standard output", (host.rest(), host.trailing), ([], b""))
        checks.equal("standard error", host.stderr, b"")


# What the host may have loaded before its first frame: itself, kernel32 and the C runtime.
FIRST_FRAME_LIBRARIES = {"korvane-pallox.exe", "kernelbase.dll", "kernel32.dll", "msvcrt.dll"}


def first_frame_libraries(wine, opts, checks):
    with checks.case("libraries loaded before the first frame, and the apartment only for a command that reaches "
                     "the store"):
        # Wine's load trace and the frames on one pipe keep the order in which the host did both.
        process = subprocess.Popen(wine.command(opts.exe, CHROME_ARGS), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, env=dict(os.environ, WINEDEBUG="+loaddll"))
        status = frame(status_payload(opts))
        listing = b'{"certificates":'
        out, deadline = b"", time.monotonic() + ANSWER_BOUND

        def read_until(done):
            nonlocal out
            while not done() and time.monotonic() < deadline:
                if select.select([process.stdout], [], [], max(0.0, deadline - time.monotonic()))[0]:
                    chunk = os.read(process.stdout.fileno(), 65536)
                    if not chunk:
                        break
                    out += chunk

        process.stdin.write(frame(request("status", opts.production_origin)))
        process.stdin.flush()
        read_until(lambda: out.count(status) >= 2)
        # The input stays open until the answers are out: its end would abandon the request.
        process.stdin.write(frame(request("list-certificates", opts.production_origin)))
        process.stdin.flush()
        read_until(lambda: listing in out)
        process.stdin.close()
        out += process.stdout.read()
        process.wait()
        first = out.find(status)
        second = out.find(status, first + len(status))
        third = out.find(listing, second + len(status))
        checks.true("the status frame, the answer to status and the listing", 0 <= first < second < third,
                    repr(out[-200:]))
        loaded = [re.findall(rb'Loaded L"[^"]*?([^"\\]+)"', part)
                  for part in (out[:first], out[first:second], out[second:third])]
        before, for_status, for_listing = ([name.decode().lower() for name in names] for names in loaded)
        checks.equal("before the first frame", sorted(set(before) - FIRST_FRAME_LIBRARIES), [])
        checks.true("no apartment for a status", "combase.dll" not in for_status, repr(for_status))
        checks.true("combase, for the apartment, before the listing", "combase.dll" in for_listing,
                    repr(for_listing))


def extra_origins(wine, opts, checks):
    with checks.case("extra origins on the command line are never admitted"):
        extra = "https://extra.korvane.example"
        host = Host(wine, opts.exe, CHROME_ARGS + ["--allow-origin=" + extra, "--allow-origin", extra])
        checks.equal("the status frame comes first", host.receive(), status_payload(opts))
        host.send(request("status", extra))
        checks.equal("an extra origin", host.receive(), refused())
        host.send(request("status", opts.production_origin))
        checks.equal("the production origin", host.receive(), status_payload(opts))
        host.close_input()
        checks.equal("exit code", host.wait(INPUT_END_BOUND), 0)


def listed_id(answer, der, source):
    for entry in json.loads(answer).get("certificates", []):
        if entry.get("source") == source and base64.b64decode(entry.get("certificate", "")) == der:
            return entry.get("certificateId")
    return None


def sign_request(opts, certificate_id):
    digest = base64.b64encode(hashlib.sha256(b"Contrato de prestacao de servicos").digest()).decode()
    return request("sign", opts.production_origin, certificateId=certificate_id, hashFunction="SHA-256",
                   hashes=[{"id": "doc-1", "hash": digest}], documents=["contrato.pdf"])


def input_ends_while_confirming(wine, opts, checks):
    with checks.case("the input ends while the confirmation is open"):
        fixtures = opts.fixtures
        with SeededCertificate(wine, opts, os.path.join(fixtures, "two-keys.p12"), FIXTURE_PASSWORD):
            with open(os.path.join(fixtures, "leaf-a.der"), "rb") as f:
                der = f.read()
            host = Host(wine, opts.exe, CHROME_ARGS)
            checks.equal("the status frame comes first", host.receive(), status_payload(opts))
            host.send(request("list-certificates", opts.production_origin))
            certificate_id = listed_id(host.receive() or b"{}", der, "store")
            if not checks.true("the seeded certificate is listed", certificate_id):
                host.close_input()
                host.wait()
                return
            host.send(sign_request(opts, certificate_id))
            checks.true("the confirmation shows", Helper(wine, opts.answerer, ["confirmation-shows"]).finished())
            started = time.monotonic()
            host.close_input()
            code = host.wait(INPUT_END_BOUND)
            print(f"  the process ended {time.monotonic() - started:.2f} s after its input", flush=True)
            checks.equal("exit code", code, 0)
            checks.equal("the abandoned request gets no answer", (host.rest(), host.trailing), ([], b""))
            # The open confirmation may have logged its bid for the foreground; nothing else is written.
            checks.true("standard error holds only diagnostic lines",
                        all(line.startswith(b"korvane-pallox: janela confirmacao: ")
                            for line in host.stderr.splitlines()), repr(host.stderr))
            checks.true("no confirmation is left behind",
                        Helper(wine, opts.answerer, ["confirmation-closes"]).finished())


def unread_bytes(pipe):
    return struct.unpack("i", fcntl.ioctl(pipe.fileno(), termios.FIONREAD, b"\0\0\0\0"))[0]


def wait_until_full(pipe):
    """Waits until the unread bytes of a pipe leave less than a page free and have stopped growing for a
    second, so the writer is blocked; False when the bound passes first."""
    capacity = fcntl.fcntl(pipe.fileno(), fcntl.F_GETPIPE_SZ)
    deadline = time.monotonic() + ANSWER_BOUND
    unread, since = -1, time.monotonic()
    while time.monotonic() < deadline:
        now = unread_bytes(pipe)
        if now != unread:
            unread, since = now, time.monotonic()
        elif unread > capacity - 4096 and time.monotonic() - since >= 1:
            return True
        time.sleep(0.05)
    return False


def output_never_read(wine, opts, checks):
    with checks.case("the input ends while the output pipe is full and never read"):
        child = Child(wine, opts.exe, CHROME_ARGS, read_output=False)
        child.process.stdin.write(frame(request("status", opts.production_origin)) * 5000)
        child.process.stdin.flush()
        checks.true("the output pipe fills up", wait_until_full(child.process.stdout))
        started = time.monotonic()
        child.close_input()
        code, out, err = child.wait()
        print(f"  the process ended {time.monotonic() - started:.2f} s after its input", flush=True)
        checks.equal("exit code", code, 0)
        frames, trailing = split_frames(out)
        print(f"  {len(frames)} whole frames, {len(trailing)} bytes after them", flush=True)
        checks.equal("no frame is cut", trailing, b"")
        # The pipe filled up long before the 5,000 answers were written.
        checks.true("the answers that fitted are there", 1 < len(frames) < 5001, len(frames))
        checks.equal("every frame is a status", set(frames), {status_payload(opts)})
        checks.equal("standard error", err, b"")


def no_input_handle(wine, opts, checks):
    with checks.case("started without a standard input handle: an input that has ended"):
        code, out, err = wine.run(opts.exe, CHROME_ARGS, without_input=True)
        checks.equal("exit code", code, 0)
        # As for an empty input, the status goes out unless the end of input has already stopped the run.
        checks.true("standard output", out in (frame(status_payload(opts)), b""), repr(out))
        checks.equal("standard error", err, b"")


def no_output_handle(wine, opts, checks):
    with checks.case("started without a standard output handle: an output that fails at once"):
        # The input stays open: the failed status write alone must end the run.
        child = Child(wine, opts.exe, CHROME_ARGS, without_output=True)
        code, out, err = child.wait()
        checks.equal("exit code", code, 0)
        checks.equal("standard output", out, b"")
        checks.equal("standard error", err, b"")


SCENARIOS = {
    "protocol": [protocol, extra_origins],
    "input-ends-while-confirming": [input_ends_while_confirming],
    "no-input-handle": [no_input_handle, no_output_handle],
    "first-frame-libraries": [first_frame_libraries],
    "output-never-read": [output_never_read],
}


def main():
    opts = options()
    wine = Wine(opts)
    checks = Checks()
    for name, scenarios in SCENARIOS.items():
        if opts.scenario in ("all", name):
            for scenario in scenarios:
                scenario(wine, opts, checks)
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
