"""Figures of one whole `sign` of a document with 50 hashes: korvane-pallox.exe under Wine against the
signing API's test double on the loopback interface (run this inside tests/signapi/signapi_double.py,
which gives the ports and keeps connections open), with a PKCS#12 file and --yes, against its bare
baseline in the same Wine session: trivial-sign-client.exe, which replays the very requests the program
sent (as the double recorded them) over one WinHTTP session and connection with the same certificate
check, and signs the same 50 hashes with the bare sign-and-verify loop of the signing benchmark. Each step's
time runs from the arrival of its progress line to the next one; set-up from the process start to the first.
The runs of the two alternate, first one then the other, and the medians of the rounds are printed.
Usage: bench_sign.py --exe EXE --baseline-exe EXE --fixtures DIR [--rounds N]"""
import argparse
import base64
import hashlib
import json
import os
import ssl
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

WINE = "/usr/lib/wine/wine64"
REQUEST_STEPS = [(1, "document"), (2, "initiate"), (3, "DigestInfo"), (5, "confirm"), (6, "completion"),
                 (7, "submit")]
SIGN_CODE = "bench-code"
DOCUMENT_ID = 4242
HASH_COUNT = 50
SHA256_DIGEST_INFO_PREFIX = bytes.fromhex("3031300d060960864801650304020105000420")
# What WinHTTP writes itself for each request.
TRANSPORT_HEADERS = ("host", "content-length", "connection")
HASHES = [hashlib.sha256(b"bench document #%d" % index).digest() for index in range(HASH_COUNT)]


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
        "documentId": DOCUMENT_ID, "signCode": SIGN_CODE, "signatureName": "bench",
        "contentBase64": base64.b64encode(b"%PDF bench").decode(),
        "hashesToSign": [{"uniqueId": "h%d" % index,
                          "digestInfoBase64": base64.b64encode(SHA256_DIGEST_INFO_PREFIX + value).decode()}
                         for index, value in enumerate(HASHES)],
        "result": {"id": DOCUMENT_ID, "name": "Contrato", "docStatus": "Pending", "userId": 1,
                   "documentRecipient": [{"code": SIGN_CODE, "id": 7, "signatureType": 1,
                                          "recipient": {"email": "bench@korvane.example"},
                                          "documentRecipientField": [{"id": 1, "pageNumber": 1, "bounds": {
                                              "x": 1, "y": 2, "width": 3, "height": 4}}]}]}})


def timed_run(command, environment=None):
    """Seconds from the start to the first progress line, then per step: the marks of "[N]" and "OK" lines."""
    marks = [time.perf_counter()]
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=environment)
    for raw in process.stdout:
        line = raw.decode("utf-8", errors="replace")
        if (line.startswith("[") and line[1:2].isdigit()) or line.startswith("OK"):
            marks.append(time.perf_counter())
    error = process.stderr.read().decode("utf-8", errors="replace")
    if process.wait() != 0 or len(marks) != 9:
        raise RuntimeError("%s failed: %s" % (os.path.basename(command[1]), error))
    return [later - earlier for earlier, later in zip(marks, marks[1:])]


def program_run(opts, port):
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("SSL_CERT_FILE", "KORVANE_SIGN_BASE_URL", "KORVANE_SIGN_CODE")}
    return timed_run([WINE, opts.exe, "sign", "--p12", windows_path(os.path.join(opts.fixtures, "password.p12")),
                      "--password-file", windows_path(os.path.join(opts.fixtures, "password.txt")),
                      "--ca-file", windows_path(os.path.join(opts.fixtures, "tls-root.crt")),
                      "--base-url", "https://localhost:%d" % port, "--document-id", str(DOCUMENT_ID),
                      "--code", SIGN_CODE, "--yes"], environment)


def with_steps(recorded):
    """Each recorded request with the step that sent it: the job's status polls are step 3's before the
    confirmation and step 6's after it."""
    confirmed = False
    for entry in recorded:
        step = {"/api/Sign/document": 1, "/api/Sign/initiate": 2, "/api/Sign/confirm": 5,
                "/api/Sign/document/submit": 7}.get(entry["path"])
        step = step if step is not None else (6 if confirmed else 3)
        confirmed = confirmed or step == 5
        yield step, entry


def baseline_script(opts, port, recorded):
    """The baseline's script: the server and its certificate, the key, then each step's requests (and the
    hashes of step 4) as the program sent them."""
    with open(os.path.join(opts.fixtures, "tls-localhost.crt")) as f:
        certificate = ssl.PEM_cert_to_DER_cert(f.read())
    with open(os.path.join(opts.fixtures, "password.txt")) as f:
        password = f.read().strip()
    lines = ["server localhost %d" % port, "certificate " + certificate.hex(),
             "p12 " + windows_path(os.path.join(opts.fixtures, "password.p12")), "password " + password]
    step = 0
    for entry_step, entry in recorded:
        if entry_step == 5 and step < 4:
            lines += ["step 4"] + ["sign " + value.hex() for value in HASHES]
        if entry_step != step:
            lines.append("step %d" % entry_step)
            step = entry_step
        lines.append("request %s %s" % (entry["method"], entry["target"]))
        lines += ["header %s: %s" % (name, value) for name, value in entry["headers"]
                  if name.lower() not in TRANSPORT_HEADERS]
        lines.append("send " + base64.b64decode(entry["bodyBase64"]).hex())
    return "\n".join(lines) + "\n"


def recorded_requests():
    """The program's requests to the double, each with its step."""
    recorded = list(with_steps(entry for entry in control("requests", None) if entry["server"] == "localhost"))
    steps = [step for step, _ in recorded]
    if sorted(set(steps)) != [1, 2, 3, 5, 6, 7]:
        raise RuntimeError("the program's requests were not those of one whole sign: %s" % steps)
    return recorded


def median_ms(rounds, pick):
    return statistics.median(pick(r) for r in rounds) * 1000


def print_line(name, programs, baselines, pick):
    program, baseline = median_ms(programs, pick), median_ms(baselines, pick)
    print("%-34s %10.1f %10.1f %8.2f" % (name, program, baseline, program / baseline))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--baseline-exe", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--rounds", type=int, default=11)
    opts = parser.parse_args()
    port = int(os.environ["KORVANE_SIGNAPI_PORT"])
    with tempfile.TemporaryDirectory(prefix="bench-sign-") as folder:
        # The warm-up run (the wineserver, the page cache, the double's first handshakes) gives the requests
        # the baseline replays.
        reset_document()
        program_run(opts, port)
        script = os.path.join(folder, "requests.txt")
        with open(script, "w") as f:
            f.write(baseline_script(opts, port, recorded_requests()))
        baseline_command = [WINE, opts.baseline_exe, windows_path(script)]
        reset_document()
        timed_run(baseline_command)
        programs, baselines = [], []
        for round_index in range(opts.rounds):
            runs = [lambda: programs.append(program_run(opts, port)),
                    lambda: baselines.append(timed_run(baseline_command))]
            for run in runs if round_index % 2 == 0 else reversed(runs):
                reset_document()
                run()
    print("sign of a document with %d hashes, %d interleaved rounds, medians (ms); baseline: the same requests "
          "from a trivial WinHTTP client, the same hashes signed by the bare sign-and-verify loop"
          % (HASH_COUNT, opts.rounds))
    print("%-34s %10s %10s %8s" % ("step", "program", "baseline", "ratio"))
    print_line("set-up (start to the first request)", programs, baselines, lambda r: r[0])
    for step, name in REQUEST_STEPS:
        print_line("[%d] %s" % (step, name), programs, baselines, lambda r, s=step: r[s])
    print_line("the six requests", programs, baselines, lambda r: sum(r[s] for s, _ in REQUEST_STEPS))
    print_line("[4] local signing of %d hashes" % HASH_COUNT, programs, baselines, lambda r: r[4])
    print_line("whole sign", programs, baselines, sum)
    return 0


if __name__ == "__main__":
    sys.exit(main())
