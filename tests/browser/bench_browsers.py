"""Browser figures of korvane-pallox.exe against a trivial echo host (echo-host.exe: the status frame,
then every frame sent back), both started by the real browser through the same host manifest: the time
from connectNative to the first frame, cold (no wineserver running) and with a warm wineserver, and the
round trip of a status request on an open connection, as the test extension's background script
measures them (the mean of the status requests it sends one after another on each connection, since one
round trip is shorter than the browsers' timer steps). Medians are printed, with the ratio of the
executable to the echo host.

Usage: bench_browsers.py DRIVER_ARGUMENTS [--browsers chromium,firefox] [--cold N] [--warm N] [--statuses N]"""
import argparse
import os
import statistics
import subprocess
import sys

from browser_session import BrowserRun, clean_up_on_termination, enter_network_namespace
from browsers import WINE, HostWrapper

ROUND_BOUND = 120


def options():
    parser = argparse.ArgumentParser()
    for name in ("wine-run", "exe", "answerer", "seeder", "launcher", "fixtures", "production-origin",
                 "host-version", "echo-host", "run-folder"):
        parser.add_argument("--" + name)
    parser.add_argument("--browsers", default="chromium,firefox")
    parser.add_argument("--cold", type=int, default=3)
    parser.add_argument("--warm", type=int, default=10)
    parser.add_argument("--statuses", type=int, default=100)
    return parser.parse_args()


def quiet(command):
    subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop_wineserver():
    """Cold: the prefix's wineserver and every Wine process with it gone; the host's start brings them up."""
    quiet(["wineserver", "-k"])
    quiet(["wineserver", "-w"])


def start_wineserver():
    """Warm: a persistent wineserver with Wine's own processes up, detached from any pipe. The one a cold
    host brought up is ended first: it lingers only briefly and holds that host's pipes to the browser."""
    stop_wineserver()
    quiet(["wineserver", "-p"])
    quiet([WINE, "cmd", "/c", "exit"])


class Bench:
    def __init__(self, opts, browser_name):
        self.opts = opts
        folder = os.path.join(opts.run_folder or os.getcwd(), browser_name)
        self.run = BrowserRun(opts, browser_name, folder)
        self.hosts = {"korvane-pallox.exe": self.run.host,
                      "echo-host.exe": HostWrapper(folder, "echo-host.sh", opts.echo_host, self.run.tag)}
        self.round = 0

    def one_round(self):
        """(connect to first frame, mean status round trip) of the next released round, in ms."""
        left = self.run.host_programs_left(ROUND_BOUND)
        if left:
            raise RuntimeError(f"the previous round's host is still running: {left}")
        self.run.server.release(f"round-{self.round}")
        self.round += 1
        first, trip = None, None
        while True:
            event = self.run.server.next_event(ROUND_BOUND)
            if event is None or event.get("kind") == "verdict":
                raise RuntimeError(f"the page stopped: {event}")
            if event["kind"] == "announcement":
                first = event["ms"]
            elif event["kind"] == "chain":
                trip = event["ms"]
            elif event["kind"] == "round-done":
                return first, trip

    def measure(self):
        opts = self.opts
        rounds = 2 * (opts.cold + opts.warm)
        figures = {}
        with self.run.server:
            self.run.start([self.run.url(opts.production_origin, scenario="bench", rounds=rounds,
                                         statuses=opts.statuses)], headless=True)
            try:
                for name, wrapper in self.hosts.items():
                    self.run.point_manifest_at(wrapper)
                    cold, warm, trips = [], [], []
                    for _ in range(opts.cold):
                        stop_wineserver()
                        cold.append(self.one_round()[0])
                    start_wineserver()
                    for _ in range(opts.warm):
                        first, trip = self.one_round()
                        warm.append(first)
                        trips.append(trip)
                    figures[name] = {"cold": statistics.median(cold), "warm": statistics.median(warm),
                                     "status": statistics.median(trips)}
            finally:
                self.run.stop()
                self.run.end_host_programs()
                start_wineserver()
        return figures


def main():
    enter_network_namespace()
    clean_up_on_termination()
    opts = options()
    print(f"rounds per host: {opts.cold} cold, {opts.warm} warm, {opts.statuses} status requests on each warm "
          "connection, sent one after another; medians in ms, as the extension's background script measures them",
          flush=True)
    for browser_name in opts.browsers.split(","):
        bench = Bench(opts, browser_name)
        figures = bench.measure()
        exe, echo = figures["korvane-pallox.exe"], figures["echo-host.exe"]
        print(f"\n{bench.run.browser.name}", flush=True)
        print(f"  {'':34}{'korvane-pallox.exe':>20}{'echo-host.exe':>16}{'ratio':>8}")
        for key, label in (("cold", "connectNative to first frame, cold"), ("warm", "connectNative to first frame, warm"),
                           ("status", "status round trip")):
            digits = 3 if key == "status" else 1
            print(f"  {label:34}{exe[key]:20.{digits}f}{echo[key]:16.{digits}f}{exe[key] / echo[key]:8.2f}",
                  flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
