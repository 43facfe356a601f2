"""korvane-pallox.exe as a person or a script starts it: the mode choice, version, help and the usage
errors, compared byte for byte (standard output, standard error, exit code)."""
import sys

from korvane_exe import Checks, Host, Wine, options, request, status_payload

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
    if opts.scenario in ("all", "mode-choice"):
        for args in MODE_CHOICE:
            host_mode_starts(wine, opts, checks, args)
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
