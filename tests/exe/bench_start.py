"""Start-up figures of korvane-pallox.exe under one warm Wine session: process start to the first status
frame on standard output, against a trivial console program that writes one frame and exits, and the
time of `version` from start to exit. Rounds alternate the programs; medians are printed, with the count of
DLLs each program has loaded before its frame (Wine's load trace, one run each).
Usage: bench_start.py --exe EXE --trivial TRIVIAL [--rounds N]"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time

WINE = "/usr/lib/wine/wine64"


def first_frame_time(command):
    started = time.perf_counter()
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    header = process.stdout.read(4)
    length = int.from_bytes(header, "little") if len(header) == 4 else 0
    payload = process.stdout.read(length)
    elapsed = time.perf_counter() - started
    process.stdin.close()
    process.wait()
    if not payload:
        raise RuntimeError("no status frame from " + command[1])
    return elapsed


def libraries_before_frame(command):
    """The DLLs loaded before the first frame: Wine's load trace and the frame on one pipe keep their order."""
    done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          env=dict(os.environ, WINEDEBUG="+loaddll"))
    before = done.stdout.split(b'{"version"')[0]
    return [name for name in re.findall(rb'Loaded L"[^"]*?([^"\\]+)"', before) if name.lower().endswith(b".dll")]


def run_time(command):
    started = time.perf_counter()
    done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - started
    if done.returncode != 0 or not done.stdout:
        raise RuntimeError("version failed")
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--trivial", required=True)
    parser.add_argument("--rounds", type=int, default=30)
    opts = parser.parse_args()
    host = [WINE, opts.exe, "chrome-extension://abcdefghijklmnopabcdefghijklmnop/", "--parent-window=460226"]
    trivial = [WINE, opts.trivial]
    version = [WINE, opts.exe, "version"]
    # Warm: the wineserver, the page cache and Wine's own processes are up before the first measured round.
    for _ in range(3):
        first_frame_time(trivial)
        first_frame_time(host)
        run_time(version)
    figures = {"trivial": [], "host": [], "version": []}
    for _ in range(opts.rounds):
        figures["trivial"].append(first_frame_time(trivial))
        figures["host"].append(first_frame_time(host))
        figures["version"].append(run_time(version))
    median = {name: statistics.median(times) for name, times in figures.items()}
    print(f"rounds: {opts.rounds} (medians, one warm Wine session, WINEPREFIX={os.environ.get('WINEPREFIX', '')})")
    print(f"trivial console program, start to its frame:   {median['trivial'] * 1000:7.1f} ms")
    print(f"korvane-pallox.exe host mode, start to status: {median['host'] * 1000:7.1f} ms")
    print(f"  ratio to the trivial program:                 {median['host'] / median['trivial']:7.2f}")
    print(f"korvane-pallox.exe version, start to exit:     {median['version'] * 1000:7.1f} ms")
    print(f"  ratio to the trivial program:                 {median['version'] / median['trivial']:7.2f}")
    print(f"DLLs loaded before the frame: trivial program {len(libraries_before_frame(trivial))}, "
          f"korvane-pallox.exe {len(libraries_before_frame(host))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
