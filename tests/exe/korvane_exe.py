"""What the drivers of korvane-pallox.exe share: starting Windows programs under Wine, native-messaging
frames over the real process pipes, the helper programs, and a record of failed checks."""
import argparse
import contextlib
import json
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import threading

# Generous bounds for a slow machine; a test that hits one fails instead of hanging.
ANSWER_BOUND = 60
EXIT_BOUND = 60


def options():
    parser = argparse.ArgumentParser()
    for name in ("wine-run", "exe", "store-ids-exe", "answerer", "seeder", "launcher", "probe", "fixtures",
                 "production-origin", "host-version"):
        parser.add_argument("--" + name)
    parser.add_argument("--chrome-store-id", default="")
    parser.add_argument("--edge-store-id", default="")
    parser.add_argument("--scenario", default="all")
    parser.add_argument("--person", action="store_true",
                        help="a person answers the dialogs on the display instead of the driver")
    return parser.parse_args()


def windows_path(path):
    """A Linux path as Windows programs under Wine see it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Checks:
    """Collects failed checks, so one run reports every difference."""

    def __init__(self):
        self.failures = []

    def equal(self, label, actual, expected):
        if actual != expected:
            self.failures.append(label)
            print(f"FAIL: {label}\n  expected {expected!r}\n  actual   {actual!r}", file=sys.stderr)
        return actual == expected

    def true(self, label, condition, detail=""):
        if not condition:
            self.failures.append(label)
            print(f"FAIL: {label} {detail}", file=sys.stderr)
        return bool(condition)

    @contextlib.contextmanager
    def case(self, label):
        """Prints whether the checks made inside the block passed."""
        before = len(self.failures)
        yield
        print(("ok: " if len(self.failures) == before else "FAILED: ") + label, flush=True)

    def exit_code(self):
        if self.failures:
            print(f"{len(self.failures)} check(s) failed", file=sys.stderr)
            return 1
        return 0


class Collector:
    """Reads one output pipe of a child on a thread of its own. Wine may start a helper process of its own
    (the desktop) from the child, which inherits the child's pipes and keeps them open after the child has
    ended, so the end of a pipe is never awaited: once the child has ended, whatever it wrote is already in
    the pipe and finish() takes it."""

    def __init__(self, pipe, on_data=None):
        self.pipe = pipe
        self.data = bytearray()
        self.on_data = on_data
        self._ended = False
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _take(self, timeout):
        readable, _, _ = select.select([self.pipe], [], [], timeout)
        if not readable:
            return False
        chunk = os.read(self.pipe.fileno(), 65536)
        if not chunk:
            self._ended = True
            return False
        self.data += chunk
        if self.on_data:
            self.on_data(bytes(self.data))
        return True

    def _run(self):
        while not self._ended and not self._stop.is_set():
            self._take(0.05)
        while not self._ended and self._take(0):
            pass

    def finish(self):
        """Call once the child has ended: the rest of what it wrote, then the reading stops."""
        self._stop.set()
        self._thread.join()
        return bytes(self.data)


class Child:
    """A Windows program under Wine with its standard streams on pipes, started through the launcher as a
    Windows parent starts it, so that its exit code is the one Windows reports."""

    def __init__(self, wine, program, args, on_output=None, without_input=False, env=None, read_output=True,
                 without_output=False):
        """With read_output false, standard output is left unread until the program has ended."""
        self._folder = tempfile.mkdtemp(prefix="korvane-exit-")
        self._code_file = os.path.join(self._folder, "exit-code")
        launcher = ([wine.opts.launcher, windows_path(self._code_file)] + (["--without-input"] if without_input else [])
                    + (["--without-output"] if without_output else []))
        self.process = subprocess.Popen(wine.command(launcher[0], launcher[1:] + [windows_path(program)] + list(args)),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=env)
        self.stdout = Collector(self.process.stdout, on_output) if read_output else None
        self.stderr = Collector(self.process.stderr)

    def close_input(self):
        self.process.stdin.close()

    def wait(self, bound=EXIT_BOUND):
        """(exit code, stdout, stderr) once the program has ended; the code is None when it outlived the bound."""
        try:
            self.process.wait(timeout=bound)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        code = None
        try:
            with open(self._code_file) as f:
                code = int(f.read())
        except (OSError, ValueError):
            pass
        shutil.rmtree(self._folder, ignore_errors=True)
        stdout = self.stdout or Collector(self.process.stdout)
        return code, stdout.finish(), self.stderr.finish()


class Wine:
    def __init__(self, opts):
        self.opts = opts

    def command(self, program, args):
        """The command that runs a Windows program directly under Wine."""
        return [self.opts.wine_run, program] + list(args)

    def run(self, program, args, stdin=b"", without_input=False, env=None, without_output=False):
        """Runs a program to its end (in env, else this process's environment); (exit code, stdout bytes,
        stderr bytes)."""
        child = Child(self, program, args, without_input=without_input, env=env, without_output=without_output)
        child.process.stdin.write(stdin)
        child.close_input()
        return child.wait()

    def start(self, program, args, on_output=None):
        return Child(self, program, args, on_output)


LONG_STRING, KEPT_START = 48, 24


def shortened(value):
    """The same JSON with every long string (certificates, signatures) cut to its start and its length."""
    if isinstance(value, str) and len(value) > LONG_STRING:
        return value[:KEPT_START] + f"...({len(value)} chars)"
    if isinstance(value, list):
        return [shortened(item) for item in value]
    if isinstance(value, dict):
        return {name: shortened(item) for name, item in value.items()}
    return value


def frame(payload):
    return struct.pack("<I", len(payload)) + payload


def request(command, origin, **arguments):
    return json.dumps({"command": command, "arguments": {"origin": origin, **arguments}},
                      separators=(",", ":")).encode()


def split_frames(data):
    """The complete frames at the start of data, and the bytes after them."""
    frames, offset = [], 0
    while offset + 4 <= len(data):
        length = struct.unpack_from("<I", data, offset)[0]
        if offset + 4 + length > len(data):
            break
        frames.append(data[offset + 4:offset + 4 + length])
        offset += 4 + length
    return frames, data[offset:]


class Host:
    """korvane-pallox.exe started as a browser starts a native-messaging host, over real pipes."""

    def __init__(self, wine, program, args):
        self._arrived = threading.Condition()
        self._frames = []
        self._taken = 0
        self.child = wine.start(program, args, self._output)
        self.stderr = b""
        self.trailing = b""

    def _output(self, data):
        frames, _ = split_frames(data)
        with self._arrived:
            self._frames = frames
            self._arrived.notify_all()

    def send_bytes(self, data):
        self.child.process.stdin.write(data)
        self.child.process.stdin.flush()

    def send(self, payload):
        self.send_bytes(frame(payload))

    def receive(self, bound=ANSWER_BOUND):
        """The next frame's payload; None when nothing came within the bound."""
        with self._arrived:
            if not self._arrived.wait_for(lambda: len(self._frames) > self._taken, timeout=bound):
                return None
            self._taken += 1
            return self._frames[self._taken - 1]

    def close_input(self):
        self.child.close_input()

    def wait(self, bound=EXIT_BOUND):
        """The exit code (None when the process outlived the bound); afterwards rest() and trailing hold
        what came after the frames already received, and stderr all of standard error."""
        code, out, self.stderr = self.child.wait(bound)
        frames, self.trailing = split_frames(out)
        self._rest = frames[self._taken:]
        return code

    def rest(self):
        return self._rest


class Helper:
    """One of the small Windows programs that play a part beside the executable, running alongside."""

    def __init__(self, wine, program, args):
        self.child = wine.start(program, args)

    def finished(self, bound=EXIT_BOUND):
        code, _, err = self.child.wait(bound)
        if code != 0:
            sys.stderr.write(err.decode(errors="replace"))
        return code == 0


class SeededCertificate:
    """A certificate in the prefix's personal store while the block runs."""

    def __init__(self, wine, opts, pfx, password=None):
        """A PKCS#12 file's key-bearing certificate with its password; a DER certificate without one."""
        self.wine, self.opts, self.pfx, self.password = wine, opts, pfx, password
        self._seeded = threading.Event()

    def __enter__(self):
        arguments = [windows_path(self.pfx)] + ([self.password] if self.password is not None else [])
        self.child = self.wine.start(self.opts.seeder, arguments,
                                     lambda data: self._seeded.set() if b"seeded" in data else None)
        if not self._seeded.wait(EXIT_BOUND):
            self.child.close_input()
            code, _, err = self.child.wait()
            raise RuntimeError(f"the store could not be seeded ({code}): " + err.decode(errors="replace"))
        return self

    def __exit__(self, *exc):
        self.child.close_input()
        self.child.wait()
        return False


def status_payload(opts):
    return ('{"version":"%s","protocol":"korvane-pallox/1"}' % opts.host_version).encode()


def error_payload(code, message):
    return json.dumps({"error": {"code": code, "message": message}}, separators=(",", ":")).encode()
