"""korvane-pallox.exe as a person or a script starts it: the mode choice, version, help and the usage
errors, compared byte for byte (standard output, standard error, exit code)."""
import hashlib
import itertools
import os
import subprocess
import sys
import tempfile

from korvane_exe import Checks, Host, SeededCertificate, Wine, options, request, status_payload, windows_path

USAGE_HINT = "Use «korvane-pallox help».\r\n"
MISSING_IDS = ("o canal de produção precisa dos IDs das extensões publicadas: compile com "
               "-DKORVANE_CHROME_STORE_EXTENSION_ID=… -DKORVANE_EDGE_STORE_EXTENSION_ID=… "
               "(no CI: vars.CHROME_STORE_EXTENSION_ID e vars.EDGE_STORE_EXTENSION_ID) "
               "ou passe --chrome-extension-id/--edge-extension-id")

HELP = "\r\n".join([
    "korvane-pallox — assinatura com o certificado digital do próprio signatário (QRV)",
    "",
    "Sem argumentos (ou com os que o browser passa): host de native messaging pt.korvane.pallox.",
    "",
    "Comandos:",
    "  version [--verbose]",
    "  list [--all] [--p12 FICHEIRO [--password-file F]]",
    "  sign (--link URL | --document-id N [--base-url URL]) [--code CÓDIGO | env KORVANE_SIGN_CODE]",
    "       (--p12 FICHEIRO [--password-file F] | --thumbprint SHA1)",
    "       [--leaf-only (omissão) | --full-chain] [--yes] [--ca-file PEM] [--timeout S] [--check] [--lang pt|en]",
    "  install   [--chrome-extension-id ID]... [--edge-extension-id ID]... [--firefox-extension-id ID]... "
    "[--host-path EXE] [--dry-run]",
    "  uninstall [--dry-run]",
    "  manifests --out PASTA [--chrome-extension-id ID]...   (build do MSI: manifestos + fragmento WiX)",
    "",
    "O registo é por utilizador (HKCU no Windows; pastas do utilizador no macOS/Linux), sem administrador.",
    "--yes só existe no CLI: o modo native messaging pede sempre a confirmação na janela nativa.",
]) + "\r\n"


def version_line(opts):
    return f"korvane-pallox {opts.host_version} (korvane-pallox/1) prod\r\n"


def verbose_version(opts, store_ids):
    extensions = " ".join(store_ids) if store_ids else "NENHUMA (build de produção sem IDs das lojas)"
    return version_line(opts) + "".join(line + "\r\n" for line in [
        "build: release",
        "canal: prod",
        "host: pt.korvane.pallox",
        "extensões Chrome/Edge autorizadas: " + extensions,
        "origens: " + opts.production_origin,
        "comctl32 v6 (TaskDialogIndirect): sim",
    ])


def configured_store_ids(opts):
    ids = []
    for raw in (opts.chrome_store_id, opts.edge_store_id):
        if raw.strip() and raw.strip() not in ids:
            ids.append(raw.strip())
    return ids


def usage_error(message):
    return "ERRO: " + message + "\r\n" + USAGE_HINT


def command_cases(opts):
    """(args, standard output, standard error, exit code) of the executable itself."""
    cases = [
        (["version"], version_line(opts), "", 0),
        (["--version"], version_line(opts), "", 0),
        (["version", "--verbose"], verbose_version(opts, configured_store_ids(opts)), "", 0),
        (["version", "--verbose", "--verbose"], verbose_version(opts, configured_store_ids(opts)), "", 0),
        (["help"], HELP, "", 0),
        (["--help"], HELP, "", 0),
        (["-h"], HELP, "", 0),
        (["help", "--bogus", "version", "x"], HELP, "", 0),
        (["version", "--verbose=1"], "", usage_error("--verbose não leva valor"), 2),
        (["version", "--verbose="], "", usage_error("--verbose não leva valor"), 2),
        (["version", "agora"], "", usage_error("argumento inesperado: agora"), 2),
        (["version", "-h"], "", usage_error("argumento inesperado: -h"), 2),
        (["--version", "--verbose", "--all"], "", usage_error("opção desconhecida: --all"), 2),
        (["version", "--Verbose"], "", usage_error("opção desconhecida: --Verbose"), 2),
        (["version", "--"], "", usage_error("opção desconhecida: --"), 2),
        (["version", "--=x"], "", usage_error("opção desconhecida: --"), 2),
        # The registration commands, plugged into the dispatcher, report their usage errors the same way.
        (["manifests", "--out"], "", usage_error("--out precisa de um valor"), 2),
        (["manifests", "pasta"], "", usage_error("argumento inesperado: pasta"), 2),
        (["install", "--dry-run=sim"], "", usage_error("--dry-run não leva valor"), 2),
        (["uninstall", "--Dry-Run"], "", usage_error("opção desconhecida: --Dry-Run"), 2),
    ]
    if not configured_store_ids(opts):
        # Nothing is written before the ids are known.
        cases.append((["manifests", "--out", "Z:\\nonexistent\\korvane-manifests"], "", usage_error(MISSING_IDS), 2))
    return [(opts.exe, *case) for case in cases]


def store_ids_cases(opts):
    # The variant embeds "  abcdefghijklmnopabcdefghijklmnop " and "ponmlkjihgfedcbaponmlkjihgfedcba".
    ids = ["abcdefghijklmnopabcdefghijklmnop", "ponmlkjihgfedcbaponmlkjihgfedcba"]
    return [
        (opts.store_ids_exe, ["version", "--verbose"], verbose_version(opts, ids), "", 0),
        (opts.store_ids_exe, ["version"], version_line(opts), "", 0),
    ]


def run_commands(wine, checks, cases):
    for program, args, out, err, code in cases:
        label = " ".join(args)
        with checks.case(label):
            actual = wine.run(program, args)
            checks.equal(label + ": exit code", actual[0], code)
            checks.equal(label + ": standard output", actual[1], out.encode())
            checks.equal(label + ": standard error", actual[2], err.encode())


FIXTURE_PASSWORD = "Korvane-Test-1"
STORE_HEADER = "Loja do Windows (CurrentUser\\My):\r\n"


def listed_line(opts, fixture, label, subject, issuer):
    """The list command's line for a fixture certificate: its expiry date in UTC and SHA-1 thumbprint."""
    der_path = os.path.join(opts.fixtures, fixture + ".der")
    with open(der_path, "rb") as f:
        thumbprint = hashlib.sha1(f.read()).hexdigest().upper()
    end = subprocess.run(["openssl", "x509", "-inform", "DER", "-in", der_path, "-noout", "-enddate", "-dateopt",
                          "iso_8601"], check=True, capture_output=True, text=True).stdout
    date = end.strip().split("=", 1)[1][:10]
    return f"  [{label}] {subject} | emitido por {issuer} | válido até {date} | {thumbprint}\r\n"


def list_store_cases(opts, checks, wine):
    """list and list --all over a store seeded with a signer (with its key) and the CA (without one)."""
    signer = listed_line(opts, "rsa-nonrep", "aceite", "Korvane Test Signer", "Korvane Test CA")
    ca = listed_line(opts, "ca", "recusado: sem chave privada", "Korvane Test CA", "Korvane Test CA")
    count = "1 certificado(s) aceite(s).\r\n"
    with SeededCertificate(wine, opts, os.path.join(opts.fixtures, "password.p12"), FIXTURE_PASSWORD), \
            SeededCertificate(wine, opts, os.path.join(opts.fixtures, "ca.der")):
        for args, lines in ((["list"], [[signer]]),
                            (["list", "--password-file", "Z:\\nonexistent.txt"], [[signer]]),
                            (["list", "--all"], [list(order) for order in itertools.permutations([signer, ca])])):
            label = " ".join(args)
            with checks.case(label):
                code, out, err = wine.run(opts.exe, args)
                checks.equal(label + ": exit code", code, 0)
                # The store's order is the platform's.
                expected = [(STORE_HEADER + "".join(order) + count).encode() for order in lines]
                checks.true(label + ": standard output", out in expected, repr(out))
                checks.equal(label + ": standard error", err, b"")


def list_file_cases(opts, folder):
    """(args, standard output, standard error, exit code) of list --p12, every one with redirected input."""
    def p12(name):
        return windows_path(os.path.join(opts.fixtures, name))

    def password_file(name, data):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return windows_path(path)

    signer = listed_line(opts, "rsa-nonrep", "aceite", "Korvane Test Signer", "Korvane Test CA")
    utf16 = password_file("utf16.txt", b"\xff\xfe" + (FIXTURE_PASSWORD + "\r\n").encode("utf-16-le"))
    wrong = password_file("wrong.txt", b"Korvane-Test-1 \r\n")
    missing = windows_path(os.path.join(folder, "missing.txt"))
    return [
        (["list", "--p12", p12("password.p12"), "--password-file", p12("password.txt")],
         "Ficheiro " + p12("password.p12") + ":\r\n" + signer, "", 0),
        (["list", "--all", "--p12=" + p12("password.p12"), "--password-file=" + utf16],
         "Ficheiro " + p12("password.p12") + ":\r\n" + signer, "", 0),
        # The platform attaches the file's key to the intermediate too; the leaf is the certificate it belongs to.
        (["list", "--p12", p12("chain.p12"), "--password-file", p12("password.txt")],
         "Ficheiro " + p12("chain.p12") + ":\r\n" +
         listed_line(opts, "chain-leaf", "aceite", "Korvane Chain Signer", "Korvane Test Intermediate"), "", 0),
        (["list", "--p12", p12("no-password.p12")], "Ficheiro " + p12("no-password.p12") + ":\r\n" + signer, "", 0),
        # Validity dates beyond the system clock's nanosecond range.
        (["list", "--p12", p12("no-expiry.p12"), "--password-file", p12("password.txt")],
         "Ficheiro " + p12("no-expiry.p12") + ":\r\n" +
         listed_line(opts, "no-expiry", "aceite", "Korvane No Expiry", "Korvane Test CA"), "", 0),
        (["list", "--p12", p12("since-1650.p12"), "--password-file", p12("password.txt")],
         "Ficheiro " + p12("since-1650.p12") + ":\r\n" +
         listed_line(opts, "since-1650", "aceite", "Korvane Since 1650", "Korvane Test CA"), "", 0),
        # An SDSI certificate beside the signer's, inside encrypted contents.
        (["list", "--p12", p12("sdsi-encrypted.p12"), "--password-file", p12("password.txt")],
         "Ficheiro " + p12("sdsi-encrypted.p12") + ":\r\n" + signer, "", 0),
        (["list", "--p12", p12("certs-only.p12"), "--password-file", p12("password.txt")], "",
         "ERRO: ERR_NO_PRIVATE_KEY: The certificate file has no private key.\r\n", 1),
        (["list", "--p12", p12("password.p12")], "", usage_error("sem password: use --password-file"), 2),
        (["list", "--p12", p12("password.p12"), "--password-file", wrong], "",
         "ERRO: ERR_WRONG_PASSWORD: password errada\r\n", 1),
        (["list", "--p12", p12("rsa-nonrep.der")], "",
         "ERRO: ERR_INVALID_ARGUMENT: The file is not a PKCS#12 certificate file.\r\n", 1),
        (["list", "--p12", p12("password.p12"), "--password-file", missing], "",
         "ERRO: filesystem error: não foi possível ler o ficheiro: No such file or directory [" + missing + "]\r\n", 1),
        (["list", "--p12", windows_path(folder)], "",
         "ERRO: filesystem error: não é um ficheiro: Is a directory [" + windows_path(folder) + "]\r\n", 1),
        (["list", "--p12", p12("password.p12"), "--password-file", windows_path(folder)], "",
         "ERRO: filesystem error: não é um ficheiro: Is a directory [" + windows_path(folder) + "]\r\n", 1),
        (["list", "--p12"], "", usage_error("--p12 precisa de um valor"), 2),
        (["list", "--verbose"], "", usage_error("opção desconhecida: --verbose"), 2),
    ]


def run_list(wine, opts, checks):
    list_store_cases(opts, checks, wine)
    with tempfile.TemporaryDirectory(prefix="korvane-list-") as folder:
        run_commands(wine, checks, [(opts.exe, *case) for case in list_file_cases(opts, folder)])


def host_mode_starts(wine, opts, checks, args):
    """The first argument is no command word: the host announces itself, answers, and ends with its input."""
    label = "host mode for " + (" ".join(args) if args else "(no argument)")
    with checks.case(label):
        host = Host(wine, opts.exe, args)
        checks.equal(label + ": first frame", host.receive(), status_payload(opts))
        host.send(request("status", opts.production_origin))
        checks.equal(label + ": status answer", host.receive(), status_payload(opts))
        host.close_input()
        checks.equal(label + ": exit code", host.wait(), 0)
        checks.equal(label + ": nothing more on standard output", (host.rest(), host.trailing), ([], b""))
        checks.equal(label + ": standard error", host.stderr, b"")


MODE_CHOICE = [
    [],
    ["chrome-extension://abcdefghijklmnopabcdefghijklmnop/", "--parent-window=460226"],
    ["--parent-window=460226", "chrome-extension://abcdefghijklmnopabcdefghijklmnop/"],
    ["Z:\\home\\user\\.mozilla\\native-messaging-hosts\\pt.korvane.pallox.json", "pallox@korvane.example"],
    ["Version"],
    ["HELP", "--verbose"],
    ["--Version"],
    ["listar"],
]


def main():
    opts = options()
    wine = Wine(opts)
    checks = Checks()
    if opts.scenario in ("all", "commands"):
        run_commands(wine, checks, command_cases(opts))
    if opts.scenario in ("all", "store-ids"):
        run_commands(wine, checks, store_ids_cases(opts))
    if opts.scenario in ("all", "list"):
        run_list(wine, opts, checks)
    if opts.scenario in ("all", "mode-choice"):
        for args in MODE_CHOICE:
            host_mode_starts(wine, opts, checks, args)
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
