"""What a run of a real browser against korvane-pallox.exe needs around it: a network namespace with
loopback only, the demo page's HTTPS server at the build's production origin (and at another origin),
the browser's private profile with the test extension and the product's host manifest, and the browser
process itself, bounded in time and stopped with everything it started."""
import os
import signal
import subprocess
import sys
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "exe"))

import browsers  # noqa: E402
from page_server import PageServer  # noqa: E402

# A page at this origin is no admitted origin of any build: the host must refuse it.
OTHER_ORIGIN = "https://elsewhere.korvane.example"
NAMESPACE_MARKER = "KORVANE_BROWSER_NAMESPACE"
BROWSER_STOP_BOUND = 15


def enter_network_namespace():
    """Runs this script again inside a network namespace of its own whose only interface is loopback,
    so neither the browser nor the page reaches anything outside the machine. Needs root."""
    if os.environ.get(NAMESPACE_MARKER) == "1":
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        return
    if os.geteuid() != 0:
        sys.exit("korvane-pallox: the browser runs need root, for a network namespace of their own (unshare --net)")
    os.environ[NAMESPACE_MARKER] = "1"
    sys.stdout.flush()
    os.execvp("unshare", ["unshare", "--net", "--", sys.executable] + sys.argv)


def clean_up_on_termination():
    """A terminated driver (a test runner's time-out) still stops what it started, as on any other exit."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("korvane-pallox: the browser driver was terminated"))


def session_of(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[3])
    except (OSError, IndexError, ValueError):
        return None


def environment_has(pid, marker):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return marker in f.read().split(b"\0")
    except OSError:
        return False


class BrowserProcess:
    """The browser, in a session of its own; stopping it ends every process of that session except the
    Wine programs its host started, which the caller judges and ends itself."""

    def __init__(self, command, environment, log_path, spared_marker):
        self._log = open(log_path, "wb")
        self.process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        self._spared = spared_marker.encode()

    def _session_members(self):
        members = []
        for entry in os.listdir("/proc"):
            if entry.isdigit() and session_of(entry) == self.process.pid and not environment_has(entry, self._spared):
                members.append(int(entry))
        return members

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(BROWSER_STOP_BOUND)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for pid in self._session_members():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self._log.close()


class BrowserRun:
    """One browser with its own profile, page server and host wrapper in FOLDER (made afresh)."""

    def __init__(self, opts, browser_name, folder, launcher=None, allow_extension=True):
        self.opts = opts
        self.folder = folder
        subprocess.run(["rm", "-rf", folder], check=True)
        os.makedirs(folder)
        self.origins = [opts.production_origin, OTHER_ORIGIN]
        self.tag = uuid.uuid4().hex
        browsers.keep_display_authority()
        self.browser = browsers.BROWSERS[browser_name](os.path.join(folder, browser_name), self.origins)
        self.host = browsers.HostWrapper(folder, "korvane-host.sh", opts.exe, self.tag, launcher)
        manifests_folder = os.path.join(folder, "product-manifests")
        # The manifests name the test extension, or (allow_extension false) other extensions only.
        allowed = allow_extension and browser_name == "chromium"
        chromium_id = self.browser.extension_id if allowed else "a" * 32
        allowed = allow_extension and browser_name == "firefox"
        firefox_id = self.browser.extension_id if allowed else "pallox-other@korvane.example"
        self.manifests = dict(zip(("chromium", "firefox"), browsers.product_manifests(
            opts.wine_run, opts.exe, manifests_folder, chromium_id, firefox_id)))
        self.manifest = self.manifests[browser_name]
        self.browser.prepare(self.manifest, self.host.path, os.path.join(opts.fixtures, "tls-root.crt"))
        chain, key = browsers.page_certificate(opts.fixtures, browsers.host_names(self.origins), folder)
        self.server = PageServer(("127.0.0.1", 443), chain, key)
        self.process = None

    def point_manifest_at(self, wrapper):
        """The same product manifest, now naming another wrapper (the benchmark's baseline host)."""
        self.browser.install_host(self.manifest, wrapper.path)

    def url(self, origin, **query):
        return origin + "/?" + "&".join(f"{name}={value}" for name, value in query.items())

    def start(self, urls, headless, window=None):
        command = self.browser.command(urls, headless, window)
        self.process = BrowserProcess(command, self.browser.environment(), os.path.join(self.folder, "browser.log"),
                                      "KORVANE_BROWSER_RUN=" + self.tag)

    def stop(self):
        if self.process:
            self.process.stop()

    def host_programs_left(self, bound):
        """The host's Wine processes still alive once up to BOUND seconds have passed (none: at once)."""
        deadline = time.monotonic() + bound
        while True:
            left = self.host.processes(["korvane-pallox.exe", "launch.exe", "echo-host.exe"])
            if not left or time.monotonic() > deadline:
                return left
            time.sleep(0.1)

    def end_host_programs(self):
        """Ends what the host wrapper started and is still there: a fault the caller has reported."""
        for pid, _ in self.host.processes(["korvane-pallox.exe", "launch.exe", "echo-host.exe"]):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def browser_log(self):
        try:
            with open(os.path.join(self.folder, "browser.log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""
