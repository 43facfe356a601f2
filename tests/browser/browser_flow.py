"""A real browser (chromium or firefox-esr) is korvane-pallox.exe's client: the demo page, served over
HTTPS at the build's production origin, talks to the host through the test extension, and every request
and answer is printed as the page sees it. The driver plays the user at the dialogs (unless --person).

Scenarios:
  flow       status, the certificates (one seeded in the user's store), a certificate file opened through
             the file picker and the password dialog, two documents signed after the confirmation and
             each signature verified by the page with WebCrypto
  refused    the same page at another origin: its request is refused with "ERR_ORIGIN_REFUSED"
  close-tab  a signature asked for, the page's tab closed while the confirmation is open: the host ends
             with exit code 0 and leaves no Wine process and no dialog behind
  not-allowed  the product's manifest names other extensions only: the browser itself refuses the
             connection and never starts the host

Usage: browser_flow.py DRIVER_ARGUMENTS --browser chromium|firefox --scenario NAME [--headed] [--person]
       [--run-folder DIR] [--window X,Y,WIDTH,HEIGHT] [--screenshot PNG]"""
import argparse
import base64
import contextlib
import json
import os
import subprocess
import sys
import time

from browser_session import OTHER_ORIGIN, BrowserRun, clean_up_on_termination, enter_network_namespace
from korvane_exe import Checks, Helper, SeededCertificate, Wine, shortened, status_payload, windows_path

FIXTURE_PASSWORD = "Korvane-Test-1"
# Bounds on a slow machine; a person at the dialogs gets longer ones (each prompt waits 120 s).
EVENT_BOUND = 90
PERSON_EVENT_BOUND = 400
HOST_EXIT_BOUND = 60
# Why each browser refuses an extension its host manifest does not name. Firefox says the same when the
# manifest is missing, so the driver also reads the manifest where Firefox looks for it.
NOT_ALLOWED_REASONS = {"chromium": "Access to the specified native messaging host is forbidden.",
                       "firefox": "No such native application pt.korvane.pallox"}


def options():
    parser = argparse.ArgumentParser()
    for name in ("wine-run", "exe", "answerer", "seeder", "launcher", "fixtures", "production-origin",
                 "host-version", "echo-host", "run-folder", "screenshot"):
        parser.add_argument("--" + name)
    parser.add_argument("--browser", choices=("chromium", "firefox"), default="chromium")
    parser.add_argument("--scenario", choices=("flow", "refused", "close-tab", "not-allowed"), default="flow")
    parser.add_argument("--headed", action="store_true", help="a browser window on the display, not headless")
    parser.add_argument("--person", action="store_true", help="a person at the display answers the dialogs")
    parser.add_argument("--window", default="0,0,760,800", help="X,Y,WIDTH,HEIGHT of a browser window on the display")
    return parser.parse_args()


def compact(value):
    return json.dumps(shortened(value), ensure_ascii=False)


def describe(event):
    """One line for each thing the page saw."""
    kind = event.get("kind")
    if kind == "connect":
        return f"page ({event.get('origin')}) -> extension: connectNative(\"pt.korvane.pallox\")"
    if kind == "announcement":
        return f"host -> page, unprompted, {event['ms']:.1f} ms after connectNative: {compact(event['payload'])}"
    if kind == "request":
        return f"page -> host: {event['command']} {compact(event['arguments'])} (the extension adds \"origin\")"
    if kind == "answer":
        return f"host -> page, {event['ms']:.1f} ms later: {compact(event['payload'])}"
    if kind == "verified":
        return f"page: WebCrypto {'verifies' if event['valid'] else 'does NOT verify'} the signature of {event['document']}"
    if kind == "closing-tab":
        return "page: closes its tab"
    if kind == "verdict":
        return f"page: {'passed' if event['passed'] else 'FAILED'}: {event['detail']}"
    return compact(event)


class Driver:
    def __init__(self, opts, run, checks):
        self.opts = opts
        self.run = run
        self.checks = checks
        self.wine = Wine(opts)
        self.helpers = []
        self.bound = PERSON_EVENT_BOUND if opts.person else EVENT_BOUND

    def next_event(self):
        event = self.run.server.next_event(self.bound)
        if event is None:
            print("  nothing more from the page", flush=True)
            return None
        print(describe(event), flush=True)
        return event

    def user(self, actions, tell):
        """The user at the prompts: the driver's answerer, or a person told what to do."""
        print(("  you: " if self.opts.person else "  user: ") + tell, flush=True)
        if not self.opts.person:
            self.helpers.append(Helper(self.wine, self.opts.answerer, actions))

    def helpers_finished(self):
        return all(helper.finished() for helper in self.helpers)

    def events_until(self, last_kind, on_event):
        """Hands each of the page's events to on_event until one of kind last_kind; that one, or None."""
        while True:
            event = self.next_event()
            if event is None or event.get("kind") == last_kind or event.get("kind") == "verdict":
                return event
            on_event(event)

    def flow(self):
        with open(os.path.join(self.opts.fixtures, "leaf-a.der"), "rb") as f:
            store_certificate = f.read()
        pfx = windows_path(os.path.join(self.opts.fixtures, "password.p12"))
        seen = {}

        def on_event(event):
            kind, command = event.get("kind"), event.get("command")
            seen[(kind, command)] = event
            if kind == "request" and command == "open-certificate-file":
                self.user(["pick-file", pfx, "type-password", FIXTURE_PASSWORD],
                          f"picks {pfx} and types its password, {FIXTURE_PASSWORD}")
            elif kind == "request" and command == "sign":
                if self.opts.screenshot:
                    self.photograph_confirmation()
                self.user(["press-sign"], "presses the sign link of the confirmation")

        verdict = self.events_until("verdict", on_event)
        announcement = seen.get(("announcement", None), {}).get("payload")
        self.checks.equal("the host's first frame, as the page got it", announcement,
                          json.loads(status_payload(self.opts)))
        listed = seen.get(("answer", "list-certificates"), {}).get("payload", {}).get("certificates", [])
        self.checks.true("the store's certificate is listed",
                         any(entry.get("source") == "store" and base64.b64decode(entry.get("certificate", "")) ==
                             store_certificate for entry in listed), compact(listed))
        self.checks.true("the page's flow passed", verdict and verdict.get("passed"), compact(verdict))
        self.checks.true("the dialogs were answered", self.helpers_finished())

    def photograph_confirmation(self):
        """The whole display once the confirmation shows, into the --screenshot file."""
        if not Helper(self.wine, self.opts.answerer, ["confirmation-shows"]).finished():
            return
        # Give both windows a moment to paint: this is a picture, not a check.
        time.sleep(2)
        subprocess.run(["import", "-window", "root", self.opts.screenshot], check=True)
        print(f"  the display photographed into {self.opts.screenshot}", flush=True)

    def refused(self):
        verdict = self.events_until("verdict", lambda event: None)
        self.checks.true("the page at another origin is refused", verdict and verdict.get("passed"), compact(verdict))

    def not_allowed(self):
        verdict = self.events_until("verdict", lambda event: None)
        self.checks.true("the browser refuses the connection", verdict and verdict.get("passed"), compact(verdict))
        self.checks.equal("the browser's reason", (verdict or {}).get("detail"),
                          "the browser refuses: " + NOT_ALLOWED_REASONS[self.opts.browser])
        browser = self.run.browser
        # Where each browser reads the host's manifest: its profile's folder, or the user's folder.
        where = (os.path.join(browser.profile, "NativeMessagingHosts") if self.opts.browser == "chromium"
                 else os.path.join(browser.home, ".mozilla", "native-messaging-hosts"))
        try:
            with open(os.path.join(where, "pt.korvane.pallox.json")) as f:
                manifest = json.load(f)
        except (OSError, ValueError) as error:
            manifest = {"unreadable": str(error)}
        allowed = manifest.get("allowed_origins" if self.opts.browser == "chromium" else "allowed_extensions")
        own = (f"chrome-extension://{browser.extension_id}/" if self.opts.browser == "chromium"
               else browser.extension_id)
        self.checks.true("the manifest the browser reads names other extensions only",
                         isinstance(allowed, list) and allowed and own not in allowed, compact(manifest))
        self.checks.equal("the host was never started", self.run.host.started(), [])

    def close_tab(self):
        def on_event(event):
            if event.get("kind") == "request" and event.get("command") == "sign":
                shown = Helper(self.wine, self.opts.answerer, ["confirmation-shows"]).finished()
                self.checks.true("the confirmation shows", shown)
                self.run.server.release("close-tab")

        closing = self.events_until("closing-tab", on_event)
        if not self.checks.true("the page closes its tab", closing and closing.get("kind") == "closing-tab",
                                compact(closing)):
            return
        starts = self.run.host.started()
        self.checks.equal("the browser started the host once", len(starts), 1)
        if not starts:
            return
        pid, arguments = starts[0]
        print(f"  the browser started the host with: {arguments}", flush=True)
        code = self.host_exit_code(pid)
        print(f"  korvane-pallox.exe exited with {code}", flush=True)
        self.checks.equal("the host's exit code once the tab closed", code, 0)
        self.checks.true("the browser still runs: its tab closed, not the browser",
                         self.run.process.process.poll() is None)
        left = self.run.host_programs_left(HOST_EXIT_BOUND)
        self.checks.equal("Wine processes of the host left", left, [])
        closed = Helper(self.wine, self.opts.answerer, ["confirmation-closes"]).finished()
        self.checks.true("no confirmation is left behind", closed)

    def host_exit_code(self, pid):
        deadline = time.monotonic() + HOST_EXIT_BOUND
        while time.monotonic() < deadline:
            code = self.run.host.exit_code(pid)
            if code is not None:
                return code
            time.sleep(0.1)
        return None


def end_browser(run, checks):
    """Stops the browser; the host's Wine processes must have ended with it."""
    run.stop()
    checks.equal("Wine processes of the host left once the browser ended", run.host_programs_left(HOST_EXIT_BOUND), [])
    run.end_host_programs()


def main():
    enter_network_namespace()
    clean_up_on_termination()
    opts = options()
    checks = Checks()
    folder = opts.run_folder or os.path.join(os.getcwd(), f"browser-{opts.browser}-{opts.scenario}")
    run = BrowserRun(opts, opts.browser, folder, launcher=opts.launcher,
                     allow_extension=opts.scenario != "not-allowed")
    origin = OTHER_ORIGIN if opts.scenario == "refused" else opts.production_origin
    headless = not (opts.headed or opts.person)
    title = f"{run.browser.name} {'headless' if headless else 'on the display'}, scenario {opts.scenario}"
    print(f"{title}: the page at {origin}, extension id {run.browser.extension_id}", flush=True)
    print(f"host manifest: {compact(run.manifest)}, \"path\" pointed at {run.host.path}", flush=True)
    driver = Driver(opts, run, checks)
    scenario = {"flow": driver.flow, "refused": driver.refused, "close-tab": driver.close_tab,
                "not-allowed": driver.not_allowed}[opts.scenario]
    with contextlib.ExitStack() as stack:
        stack.enter_context(run.server)
        if opts.scenario in ("flow", "close-tab"):
            stack.enter_context(SeededCertificate(driver.wine, opts, os.path.join(opts.fixtures, "two-keys.p12"),
                                                  FIXTURE_PASSWORD))
        stack.callback(end_browser, run, checks)
        window = tuple(int(number) for number in opts.window.split(","))
        run.start([run.url(origin, scenario=opts.scenario)], headless, window)
        scenario()
    if checks.failures:
        print("browser log:\n" + run.browser_log()[-6000:], file=sys.stderr)
    print(f"\n{title}: " + ("passed" if not checks.failures else "FAILED"), flush=True)
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
