"""Figures of one whole `sign` of a document with 50 hashes: korvane-pallox.exe under Wine against the
signing API's test double on the loopback interface (run this inside tests/signapi/signapi_double.py,
which gives the ports), with a PKCS#12 file and --yes. Each step's time is taken from the arrival of its
progress line to the next one. The bare baseline of the same run replays the very requests each step
sent, as recorded by the double, from a trivial client (Python's own HTTPS, one connection per request as
the double answers), so the ratio shows what the program adds to the network and the server. Medians of
the rounds are printed.
Usage: bench_sign.py --exe EXE --fixtures DIR [--rounds N]"""
import argparse
import base64
import http.client
import json
import os
import ssl
import statistics
import subprocess
import sys
import time
import urllib.request

WINE = "/usr/lib/wine/wine64"
STEPS = ["set-up", "[1] document", "[2] initiate", "[3] DigestInfo", "[4] confirm and sign", "[5] confirm",
         "[6] completion", "[7] submit"]
SIGN_CODE = "bench-code"
DOCUMENT_ID = 4242


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def control(path, value):
    url = "http://127.0.0.1:%s/control/%s" % (os.environ["KORVANE_SIGNAPI_CONTROL_PORT"], path)
    data = None if value is None else json.dumps(value).encode()
    with urllib.request.urlopen(urllib.request.Request(url, data=data), timeout=30) as reply:
        return json.loads(reply.read() or b"null")


def reset_document():
    control("reset", {})
    control("documents", {
        "documentId": DOCUMENT_ID, "signCode": SIGN_CODE, "hashCount": 50, "signatureName": "bench",
        "contentBase64": base64.b64encode(b"%PDF bench").decode(),
        "result": {"id": DOCUMENT_ID, "name": "Contrato", "docStatus": "Pending", "userId": 1,
                   "documentRecipient": [{"code": SIGN_CODE, "id": 7, "signatureType": 1,
                                          "recipient": {"email": "bench@korvane.example"},
                                          "documentRecipientField": [{"id": 1, "pageNumber": 1, "bounds": {
                                              "x": 1, "y": 2, "width": 3, "height": 4}}]}]}})


def step_of(line):
    if line.startswith("[") and line[1:2].isdigit():
        return int(line[1])
    return None


def signed_run(opts, port):
    """Seconds per step of one whole sign, from the arrival of each progress line."""
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("SSL_CERT_FILE", "KORVANE_SIGN_BASE_URL", "KORVANE_SIGN_CODE")}
    command = [WINE, opts.exe, "sign", "--p12", windows_path(os.path.join(opts.fixtures, "password.p12")),
               "--password-file", windows_path(os.path.join(opts.fixtures, "password.txt")),
               "--ca-file", windows_path(os.path.join(opts.fixtures, "tls-root.crt")),
               "--base-url", "https://localhost:%d" % port, "--document-id", str(DOCUMENT_ID), "--code", SIGN_CODE,
               "--yes"]
    marks = [time.perf_counter()]
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=environment)
    for raw in process.stdout:
        line = raw.decode("utf-8", errors="replace")
        if step_of(line) is not None or line.startswith("OK "):
            marks.append(time.perf_counter())
    error = process.stderr.read().decode("utf-8", errors="replace")
    if process.wait() != 0 or len(marks) != 9:
        raise RuntimeError("sign failed: " + error)
    return [later - earlier for earlier, later in zip(marks, marks[1:])]


def replayed(port, context):
    """Seconds per step of the same requests, replayed from a trivial client."""
    by_step = [0.0] * len(STEPS)
    confirmed = False
    for entry in control("requests", None):
        if entry["server"] != "localhost":
            continue
        path, method = entry["path"], entry["method"]
        step = {"/api/Sign/document": 1, "/api/Sign/initiate": 2, "/api/Sign/confirm": 5,
                "/api/Sign/document/submit": 7}.get(path)
        if step is None:
            step = 6 if confirmed else 3
        confirmed = confirmed or step == 5
        started = time.perf_counter()
        connection = http.client.HTTPSConnection("localhost", port, context=context, timeout=30)
        headers = {name: value for name, value in entry["headers"] if name.lower() not in ("host", "content-length")}
        connection.request(method, entry["target"], body=base64.b64decode(entry["bodyBase64"]) or None,
                           headers=headers)
        connection.getresponse().read()
        connection.close()
        by_step[step] += time.perf_counter() - started
    return by_step


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    opts = parser.parse_args()
    port = int(os.environ["KORVANE_SIGNAPI_PORT"])
    context = ssl.create_default_context(cafile=os.path.join(opts.fixtures, "tls-root.crt"))
    programs, baselines = [], []
    # One warm-up round: the wineserver, the page cache and the double's first handshakes.
    for round_index in range(opts.rounds + 1):
        reset_document()
        steps = signed_run(opts, port)
        baseline = replayed(port, context)
        if round_index:
            programs.append(steps)
            baselines.append(baseline)
    print("sign of a document with 50 hashes, %d rounds, medians (ms); baseline: the same requests from a "
          "trivial client" % opts.rounds)
    print("%-22s %10s %10s %8s" % ("step", "program", "baseline", "ratio"))
    for index, name in enumerate(STEPS):
        program = statistics.median(r[index] for r in programs) * 1000
        baseline = statistics.median(r[index] for r in baselines) * 1000
        ratio = "%.1f" % (program / baseline) if baseline > 0 else "-"
        print("%-22s %10.1f %10.1f %8s" % (name, program, baseline, ratio))
    total = statistics.median(sum(r) for r in programs) * 1000
    total_baseline = statistics.median(sum(r) for r in baselines) * 1000
    print("%-22s %10.1f %10.1f %8.1f" % ("whole sign", total, total_baseline, total / total_baseline))
    return 0


if __name__ == "__main__":
    sys.exit(main())
