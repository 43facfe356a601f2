"""The two real browsers as the host's client: private profiles that trust the fixtures' TLS root and hold
the test extension, the product's host manifests pointed at a script that starts the host under Wine,
and the command line that starts each browser with its background networking off."""
import base64
import hashlib
import json
import os
import shutil
import subprocess
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXTENSION_SOURCE = os.path.join(HERE, "extension")
HOST_NAME = "pt.korvane.pallox"
WINE = "/usr/lib/wine/wine64"
# What the Wine processes started by the browser need from the session.
WINE_ENVIRONMENT = ("WINEPREFIX", "WINEDEBUG", "WINEARCH", "WINEDLLOVERRIDES", "DISPLAY", "XAUTHORITY")
# The longest one of the set-up's programs (openssl, certutil, the product's manifests) may take.
SETUP_STEP_BOUND = 120


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(command, **options):
    return subprocess.run(command, check=True, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=SETUP_STEP_BOUND, **options)


def keep_display_authority():
    """The browsers run with a private HOME: the cookie of a display that asks for one, in the user's own
    ~/.Xauthority, is named explicitly, so the browser and the host's dialogs still reach that display."""
    default = os.path.expanduser("~/.Xauthority")
    if "XAUTHORITY" not in os.environ and os.path.isfile(default):
        os.environ["XAUTHORITY"] = default


def host_names(origins):
    return [origin.split("://", 1)[1] for origin in origins]


def page_certificate(fixtures, names, folder):
    """A server certificate for the page's host names, issued at test time by the fixtures' TLS
    intermediate (under tls-root); returns the chain file (leaf, intermediate) and the key file."""
    key, request, leaf = (os.path.join(folder, "page." + suffix) for suffix in ("key", "csr", "crt"))
    extensions = os.path.join(folder, "page.ext")
    chain = os.path.join(folder, "page-chain.pem")
    with open(extensions, "w") as f:
        f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\nsubjectAltName=" + ",".join("DNS:" + name for name in names) + "\n")
    run(["openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", key])
    run(["openssl", "req", "-new", "-key", key, "-subj", f"/CN={names[0]}/O=Korvane Test", "-out", request])
    run(["openssl", "x509", "-req", "-in", request, "-CA", os.path.join(fixtures, "tls-intermediate.crt"),
         "-CAkey", os.path.join(fixtures, "tls-intermediate.key"), "-set_serial", "0x" + os.urandom(8).hex(),
         "-days", "30", "-extfile", extensions, "-out", leaf])
    with open(chain, "wb") as out:
        for part in (leaf, os.path.join(fixtures, "tls-intermediate.crt")):
            with open(part, "rb") as f:
                out.write(f.read())
    return chain, key


def trust_root(database_folder, root_certificate):
    """An NSS database (the one both browsers read on Linux) that trusts the fixtures' TLS root."""
    os.makedirs(database_folder, exist_ok=True)
    run(["certutil", "-N", "-d", "sql:" + database_folder, "--empty-password"])
    run(["certutil", "-A", "-d", "sql:" + database_folder, "-n", "Korvane Test TLS Root", "-t", "C,,",
         "-i", root_certificate])


class HostWrapper:
    """The script a host manifest's "path" names: it starts a Windows program under Wine in the test
    prefix with the browser's arguments. With a launcher, the program is started as a Windows parent
    starts it and its Windows exit code lands in host-exit-PID beside the script; every start is noted in
    host-starts. Every Wine process it starts carries KORVANE_BROWSER_RUN=tag, so the driver can tell
    them from any other."""

    def __init__(self, folder, name, program, tag, launcher=None):
        self.folder = folder
        self.path = os.path.join(folder, name)
        self.tag = tag
        self.starts = os.path.join(folder, "host-starts")
        exports = " ".join(f"{name}={shell_quoted(os.environ[name])}" for name in WINE_ENVIRONMENT
                           if name in os.environ)
        if launcher:
            exit_file = shell_quoted(windows_path(os.path.join(folder, "host-exit-"))) + '"$$"'
            start = [WINE, shell_quoted(windows_path(launcher)), exit_file, shell_quoted(windows_path(program))]
        else:
            start = [WINE, shell_quoted(windows_path(program))]
        with open(self.path, "w") as f:
            f.write("#!/bin/sh\n"
                    "# Started by the browser as its native-messaging host.\n"
                    f"export {exports} KORVANE_BROWSER_RUN={shell_quoted(tag)}\n"
                    f'echo "$$ $*" >>{shell_quoted(self.starts)}\n'
                    f'exec {" ".join(start)} "$@"\n')
        os.chmod(self.path, 0o755)

    def started(self):
        """(pid, arguments) of every start so far."""
        try:
            with open(self.starts) as f:
                return [tuple(line.rstrip("\n").split(" ", 1)) for line in f if line.strip()]
        except OSError:
            return []

    def exit_code(self, pid):
        try:
            with open(os.path.join(self.folder, f"host-exit-{pid}")) as f:
                return int(f.read())
        except (OSError, ValueError):
            return None

    def processes(self, program_names):
        """The Unix processes of this run's Wine programs named in program_names, still alive."""
        found = []
        marker = f"KORVANE_BROWSER_RUN={self.tag}".encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    environment = f.read().split(b"\0")
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    command = f.read().replace(b"\0", b" ")
            except OSError:
                continue
            if marker in environment and any(name.encode() in command for name in program_names):
                found.append((int(entry), command.decode(errors="replace").strip()))
        return found


def shell_quoted(text):
    return "'" + text.replace("'", "'\\''") + "'"


def product_manifests(wine_run, exe, folder, chromium_id, firefox_id):
    """The host manifests as the product writes them (`manifests`), read back: (Chromium, Firefox). The
    command's exit code is the one a Windows parent reads (tools/wine-run.sh --windows-exit-code)."""
    run([wine_run, "--windows-exit-code", exe, "manifests", "--out", windows_path(folder), "--chrome-extension-id", chromium_id,
         "--firefox-extension-id", firefox_id])
    manifests = []
    for kind in ("chromium", "firefox"):
        with open(os.path.join(folder, f"{HOST_NAME}.{kind}.json"), "rb") as f:
            manifests.append(json.loads(f.read().decode("utf-8")))
    return manifests


def install_manifest(manifest, host_path, folder):
    """The product's manifest with "path" pointed at the wrapper script, where the browser looks for it."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, HOST_NAME + ".json"), "w") as f:
        json.dump({**manifest, "path": host_path}, f, indent=2)


def extension_folder(browser, destination, origins, extra=None):
    """The test extension for one browser, its content script matching exactly the page's origins."""
    shutil.rmtree(destination, ignore_errors=True)
    os.makedirs(destination)
    for name in ("background.js", "content.js"):
        shutil.copy(os.path.join(EXTENSION_SOURCE, name), destination)
    with open(os.path.join(EXTENSION_SOURCE, browser, "manifest.json")) as f:
        manifest = json.load(f)
    patterns = [origin + "/*" for origin in origins]
    manifest["content_scripts"][0]["matches"] = patterns
    if "host_permissions" in manifest:
        manifest["host_permissions"] = patterns
    manifest.update(extra or {})
    with open(os.path.join(destination, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=2)
    return manifest


class Chromium:
    name = "chromium"

    def __init__(self, folder, origins):
        self.folder = folder
        self.home = os.path.join(folder, "home")
        self.profile = os.path.join(folder, "profile")
        self.extension = os.path.join(folder, "extension")
        self.origins = origins
        os.makedirs(self.home, exist_ok=True)
        manifest = extension_folder("chromium", self.extension, origins)
        # The manifest's fixed public key (its private half was never kept) gives the same id in every run.
        public = base64.b64decode(manifest["key"])
        self.extension_id = "".join(chr(ord("a") + int(digit, 16)) for digit in hashlib.sha256(public).hexdigest()[:32])

    def install_host(self, manifest, host_path):
        # With --user-data-dir the browser reads its hosts from NativeMessagingHosts inside it (by
        # default ~/.config/chromium/NativeMessagingHosts).
        install_manifest(manifest, host_path, os.path.join(self.profile, "NativeMessagingHosts"))

    def prepare(self, manifest, host_path, tls_root):
        self.install_host(manifest, host_path)
        # It trusts the roots of the user's NSS database.
        trust_root(os.path.join(self.home, ".pki", "nssdb"), tls_root)

    def environment(self):
        return {**os.environ, "HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                "XDG_CACHE_HOME": os.path.join(self.home, ".cache")}

    def command(self, urls, headless, window=None):
        rules = ", ".join(f"MAP {name} 127.0.0.1" for name in host_names(self.origins))
        command = ["chromium", "--user-data-dir=" + self.profile, "--load-extension=" + self.extension,
                   "--disable-extensions-except=" + self.extension, "--host-resolver-rules=" + rules,
                   "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--disable-default-apps",
                   "--disable-domain-reliability", "--disable-breakpad", "--metrics-recording-only",
                   "--password-store=basic", "--use-mock-keychain", "--disable-gpu", "--test-type",
                   "--disable-features=Translate,MediaRouter,OptimizationHints"]
        if os.geteuid() == 0:
            # The sandbox cannot start as root.
            command.append("--no-sandbox")
        if headless:
            command.append("--headless=new")
        if window:
            x, y, width, height = window
            command += [f"--window-position={x},{y}", f"--window-size={width},{height}"]
        return command + list(urls)


# Firefox: background networking off, the unsigned test extension allowed from the profile, the page's
# host names on loopback, and a tab closed by the page leaving the window open.
FIREFOX_PREFERENCES = {
    "xpinstall.signatures.required": False,
    "extensions.autoDisableScopes": 0,
    "extensions.enabledScopes": 15,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.webextensions.restrictedDomains": "",
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "browser.tabs.closeWindowWithLastTab": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "browser.newtabpage.enabled": False,
    "browser.topsites.contile.enabled": False,
    "browser.region.update.enabled": False,
    "app.update.enabled": False,
    "app.normandy.enabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.predictor.enabled": False,
    "network.prefetch-next": False,
    "services.settings.server": "https://127.0.0.1:9/",
    "media.gmp-manager.updateEnabled": False,
}


def firefox_value(value):
    return json.dumps(value)


class Firefox:
    name = "firefox-esr"

    def __init__(self, folder, origins):
        self.folder = folder
        self.home = os.path.join(folder, "home")
        self.profile = os.path.join(folder, "profile")
        self.origins = origins
        os.makedirs(os.path.join(self.profile, "extensions"), exist_ok=True)
        os.makedirs(self.home, exist_ok=True)
        unpacked = os.path.join(folder, "extension")
        manifest = extension_folder("firefox", unpacked, origins)
        self.extension_id = manifest["browser_specific_settings"]["gecko"]["id"]
        # An unsigned package named after its id in the profile's extensions folder.
        with zipfile.ZipFile(os.path.join(self.profile, "extensions", self.extension_id + ".xpi"), "w") as xpi:
            for name in sorted(os.listdir(unpacked)):
                xpi.write(os.path.join(unpacked, name), name)

    def install_host(self, manifest, host_path):
        # Firefox reads its hosts from ~/.mozilla/native-messaging-hosts.
        install_manifest(manifest, host_path, os.path.join(self.home, ".mozilla", "native-messaging-hosts"))

    def prepare(self, manifest, host_path, tls_root):
        self.install_host(manifest, host_path)
        # Its roots come from the profile's NSS database.
        trust_root(self.profile, tls_root)
        preferences = {**FIREFOX_PREFERENCES, "network.dns.localDomains": ",".join(host_names(self.origins))}
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in preferences.items():
                f.write(f"user_pref({firefox_value(name)}, {firefox_value(value)});\n")

    def environment(self):
        return {**os.environ, "HOME": self.home, "MOZ_CRASHREPORTER_DISABLE": "1",
                "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                "XDG_CACHE_HOME": os.path.join(self.home, ".cache")}

    def command(self, urls, headless, window=None):
        command = ["firefox-esr", "--no-remote", "--new-instance", "--profile", self.profile]
        if headless:
            command.append("--headless")
        if window:
            command += ["--width", str(window[2]), "--height", str(window[3])]
        return command + list(urls)


BROWSERS = {"chromium": Chromium, "firefox": Firefox}
