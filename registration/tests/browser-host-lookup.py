#!/usr/bin/env python3
"""Finds the native-messaging host pt.korvane.pallox the way the browsers do on Windows, under Wine.

For Chrome, Edge and Firefox in turn: read the default value of the browser's key below HKEY_CURRENT_USER,
open the manifest it names, parse it (with this interpreter's own JSON parser), check it as the browser
does (name, type, the extension among allowed_origins or allowed_extensions), resolve "path" (relative to
the manifest's folder when it is not absolute), check that it is the expected executable, start it with
the arguments that browser passes and read the status frame it answers with.
"""
import argparse
import json
import ntpath
import os
import re
import struct
import subprocess
import sys
import threading

HOST_NAME = "pt.korvane.pallox"
PROTOCOL = "korvane-pallox/1"
CHROMIUM_KEYS = {
    "Chrome": r"Software\Google\Chrome\NativeMessagingHosts" + "\\" + HOST_NAME,
    "Edge": r"Software\Microsoft\Edge\NativeMessagingHosts" + "\\" + HOST_NAME,
}
FIREFOX_KEY = r"Software\Mozilla\NativeMessagingHosts" + "\\" + HOST_NAME
# Host names the browsers accept: dot-separated words of lower-case letters, digits and underscores.
HOST_NAME_FORM = re.compile(r"^([a-z0-9_]+\.)*[a-z0-9_]+$")
FRAME_TIMEOUT_SECONDS = 60


class LookupError_(Exception):
    pass


def wine(wine_run, *args):
    result = subprocess.run([wine_run, *args], stdin=subprocess.DEVNULL, capture_output=True, check=False)
    return result.returncode, result.stdout.decode("utf-8", "replace").replace("\r", "")


def registered_manifest(wine_run, key):
    code, output = wine(wine_run, "reg", "query", "HKCU\\" + key, "/ve")
    if code != 0:
        raise LookupError_(f"HKCU\\{key} is not registered")
    for line in output.splitlines():
        match = re.match(r"^\s+\(Default\)\s+(REG_\w+)\s+(.*)$", line)
        if match:
            if match.group(1) != "REG_SZ":
                raise LookupError_(f"HKCU\\{key} holds a {match.group(1)}, not a string")
            return match.group(2)
    raise LookupError_(f"HKCU\\{key} has no default value")


def read_manifest(wine_run, windows_path):
    code, output = wine(wine_run, "winepath.exe", "-u", windows_path)
    if code != 0 or not output.strip():
        raise LookupError_(f"cannot map {windows_path} to a Unix path")
    try:
        with open(output.strip(), "rb") as file:
            data = file.read()
    except OSError as error:
        raise LookupError_(f"cannot open the manifest {windows_path}: {error}") from error
    if data.startswith(b"\xef\xbb\xbf"):
        raise LookupError_(f"{windows_path} starts with a byte-order mark")
    try:
        manifest = json.loads(data.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        raise LookupError_(f"{windows_path} is not JSON: {error}") from error
    if not isinstance(manifest, dict):
        raise LookupError_(f"{windows_path} is not a JSON object")
    return manifest


def check_common(manifest, where):
    name = manifest.get("name")
    if name != HOST_NAME or not HOST_NAME_FORM.match(name):
        raise LookupError_(f"{where}: name is {name!r}")
    if manifest.get("type") != "stdio":
        raise LookupError_(f"{where}: type is {manifest.get('type')!r}")
    if not isinstance(manifest.get("description"), str):
        raise LookupError_(f"{where}: no description")
    path = manifest.get("path")
    if not isinstance(path, str) or not path:
        raise LookupError_(f"{where}: no path")
    return path


def resolved_executable(manifest_path, path):
    if not ntpath.isabs(path):
        path = ntpath.join(ntpath.dirname(manifest_path), path)
    return ntpath.normpath(path)


def same_windows_path(left, right):
    return ntpath.normcase(ntpath.normpath(left)) == ntpath.normcase(ntpath.normpath(right))


def read_exactly(stream, count, result):
    data = b""
    while len(data) < count:
        chunk = stream.read(count - len(data))
        if not chunk:
            break
        data += chunk
    result.append(data)


def status_frame(wine_run, executable, arguments):
    process = subprocess.Popen([wine_run, executable, *arguments], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        def read(count):
            result = []
            reader = threading.Thread(target=read_exactly, args=(process.stdout, count, result), daemon=True)
            reader.start()
            reader.join(FRAME_TIMEOUT_SECONDS)
            if reader.is_alive() or len(result[0]) != count:
                raise LookupError_(f"{executable} sent no complete frame")
            return result[0]

        (length,) = struct.unpack("<I", read(4))
        if length == 0 or length > 1024 * 1024:
            raise LookupError_(f"{executable} sent a frame of {length} bytes")
        payload = read(length)
    finally:
        # The end of input ends a host; one that does not end is stopped.
        process.stdin.close()
        try:
            process.wait(FRAME_TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    # The status bytes the wire must carry, the version the one the build was configured with.
    expected = ('{"version":"%s","protocol":"%s"}' % (os.environ["KORVANE_HOST_VERSION"], PROTOCOL)).encode()
    if payload != expected:
        raise LookupError_(f"{executable} answered {payload!r}, not the status {expected!r}")
    return json.loads(payload.decode("utf-8"))


def look_up(wine_run, browser, key, expected_exe, check_allowed, arguments):
    manifest_path = registered_manifest(wine_run, key)
    manifest = read_manifest(wine_run, manifest_path)
    path = check_common(manifest, manifest_path)
    check_allowed(manifest, manifest_path)
    executable = resolved_executable(manifest_path, path)
    if not same_windows_path(executable, expected_exe):
        raise LookupError_(f"{browser}: the manifest starts {executable}, expected {expected_exe}")
    status = status_frame(wine_run, executable, arguments(manifest_path))
    print(f"ok: {browser}: HKCU\\{key} -> {manifest_path} -> {executable}: status {json.dumps(status)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine-run", required=True, help="tools/wine-run.sh")
    parser.add_argument("--expect-exe", required=True, help="the Windows path of the host the keys must lead to")
    parser.add_argument("--chromium-extension-id", required=True)
    parser.add_argument("--firefox-extension-id", required=True)
    options = parser.parse_args()
    origin = f"chrome-extension://{options.chromium_extension_id}/"

    def chromium_allows(manifest, where):
        origins = manifest.get("allowed_origins")
        if not isinstance(origins, list) or not all(isinstance(item, str) for item in origins):
            raise LookupError_(f"{where}: allowed_origins is not a list of strings")
        if origin not in origins:
            raise LookupError_(f"{where}: {origin} is not allowed")

    def firefox_allows(manifest, where):
        extensions = manifest.get("allowed_extensions")
        if not isinstance(extensions, list) or not all(isinstance(item, str) for item in extensions):
            raise LookupError_(f"{where}: allowed_extensions is not a list of strings")
        if options.firefox_extension_id not in extensions:
            raise LookupError_(f"{where}: {options.firefox_extension_id} is not allowed")

    try:
        for browser, key in CHROMIUM_KEYS.items():
            look_up(options.wine_run, browser, key, options.expect_exe, chromium_allows,
                    lambda manifest_path: [origin, "--parent-window=0"])
        look_up(options.wine_run, "Firefox", FIREFOX_KEY, options.expect_exe, firefox_allows,
                lambda manifest_path: [manifest_path, options.firefox_extension_id])
    except LookupError_ as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
