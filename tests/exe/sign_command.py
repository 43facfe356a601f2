"""The sign command of korvane-pallox.exe under Wine, end to end against the signing API's test double
(tests/signapi/signapi_double.py, which runs around this driver on the loopback interface): a PKCS#12 file
and a store certificate, --yes and a confirmation typed on a real console (tmux), --check, the full chain
and the leaf alone, the e-mail warning, a failed job and a job time-out, hashes that are no SHA-256
DigestInfo or no base64, a 404, a 500 with an HTML body and an answer cut short, an answer whose text
would clear the screen, small compressed answers that expand beyond what an answer may hold, server
certificates that are not trusted (the server then receives no request at all), and trust through --ca-file
and SSL_CERT_FILE. Recorded query strings and bodies are compared byte for byte. SSL_CERT_FILE,
KORVANE_SIGN_BASE_URL and KORVANE_SIGN_CODE are set or unset explicitly for every run."""
import base64
import hashlib
import json
import os
import shutil
import sys
import tempfile
import urllib.request

import brotli
from cryptography import x509
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding, utils

from console_input import Terminal
from korvane_exe import Checks, SeededCertificate, Wine, options, windows_path

SIGN_CODE = "código 1+2"
SIGN_CODE_QUERY = "c%C3%B3digo%201%2B2"
DOCUMENT_ID = 42
DOCUMENT_NAME = "Contrato de aquisição"
CONTENT = b"%PDF-1.7 the document the double holds"
SHA1_DIGEST_INFO = bytes.fromhex("3021300906052b0e03021a05000414") + bytes(20)


def system_json(value):
    """A JSON string in the program's own escaping: printable ASCII only, the characters that could change
    meaning in a page and everything beyond ASCII as upper-case \\uXXXX escapes of UTF-16 units."""
    short = {'\\': '\\\\', '\n': '\\n', '\r': '\\r', '\t': '\\t', '\b': '\\b', '\f': '\\f'}
    out = '"'
    for char in value:
        if char in short:
            out += short[char]
        elif ' ' <= char <= '~' and char not in '"&\'+<>`':
            out += char
        else:
            for index in range(0, len(char.encode("utf-16-le")), 2):
                out += "\\u%04X" % int.from_bytes(char.encode("utf-16-le")[index:index + 2], "little")
    return out + '"'


def result_json(recipient_email="destinatario@korvane.example"):
    """The document as the web application describes it, numbers in forms a tree would rewrite."""
    return ('{"id":1.50,"name":"' + DOCUMENT_NAME + '","docStatus":"Pending","userId":123456789012345678901234,'
            '"documentRecipient":[{"code":"outro","id":1},{"code":"' + SIGN_CODE + '","id":77,"signatureType":3,'
            '"recipient":{"email":"' + recipient_email + '"},"documentRecipientField":['
            '{"id":5,"formFieldType":"sig","name":"z1","value":"v","isInitialField":false,"signatureType":3,'
            '"pageNumber":2,"bounds":{"x":10.0,"y":20,"width":1e2,"height":50},"zoomValue":1.25},'
            '{"id":6,"value":null}]}]}')


class Double:
    """The test double's control interface."""

    def __init__(self):
        self.control = "http://127.0.0.1:%s/control/" % os.environ["KORVANE_SIGNAPI_CONTROL_PORT"]
        self.url = "https://localhost:%s" % os.environ["KORVANE_SIGNAPI_PORT"]
        self.other_name_url = "https://localhost:%s" % os.environ["KORVANE_SIGNAPI_OTHER_NAME_PORT"]

    def _call(self, path, value=None):
        data = None if value is None else json.dumps(value).encode()
        with urllib.request.urlopen(urllib.request.Request(self.control + path, data=data), timeout=30) as reply:
            return json.loads(reply.read() or b"null")

    def reset(self, **document):
        self._call("reset", {})
        spec = {"documentId": DOCUMENT_ID, "signCode": SIGN_CODE, "resultJson": result_json(),
                "contentBase64": base64.b64encode(CONTENT).decode(), "hashCount": 2,
                "signatureName": "Assinatura 1"}
        spec.update(document)
        self._call("documents", spec)

    def override(self, *answers):
        self._call("overrides", list(answers))

    def requests(self):
        return self._call("requests")


class Sign:
    """Runs korvane-pallox.exe sign with the given arguments in a controlled environment."""

    def __init__(self, wine, opts, double):
        self.wine, self.opts, self.double = wine, opts, double

    def fixture(self, name):
        return os.path.join(self.opts.fixtures, name)

    def environment(self, ssl_cert_file=None):
        env = {name: value for name, value in os.environ.items()
               if name not in ("SSL_CERT_FILE", "KORVANE_SIGN_BASE_URL", "KORVANE_SIGN_CODE")}
        if ssl_cert_file is not None:
            env["SSL_CERT_FILE"] = windows_path(self.fixture(ssl_cert_file))
        return env

    def p12_args(self, name="password.p12"):
        return ["--p12", windows_path(self.fixture(name)), "--password-file", windows_path(self.fixture("password.txt"))]

    def document_args(self, url=None):
        return ["--base-url", (url or self.double.url) + "/", "--document-id", str(DOCUMENT_ID), "--code", SIGN_CODE]

    def run(self, args, ssl_cert_file=None, ca_file="tls-root.crt"):
        trust = ["--ca-file", windows_path(self.fixture(ca_file))] if ca_file else []
        code, out, err = self.wine.run(self.opts.exe, ["sign"] + args + trust, env=self.environment(ssl_cert_file))
        return code, out.decode("utf-8", errors="replace"), err.decode("utf-8", errors="replace")


def leaf_der(opts, name):
    with open(os.path.join(opts.fixtures, name + ".der"), "rb") as f:
        return f.read()


def head_lines(double, chain, only_leaf, emails="—"):
    return ["certificado: Korvane Test Signer | emails=" + emails + " | cadeia=%d cert(s)" % chain +
            (" (só a folha)" if only_leaf else ""),
            "servidor:    " + double.url + "  documento %d" % DOCUMENT_ID,
            "[1] ler o documento do convite",
            "    documento '" + DOCUMENT_NAME + "' estado=Pending | destinatário id=77 "
            "email=destinatario@korvane.example | zonas=2"]


def check_whole_job(checks, opts, double, out, chain_ders, confirmation, only_leaf):
    """The lines, queries and bodies of a whole successful job."""
    lines = out.split("\r\n")
    job_line = next((line for line in lines if line.startswith("    jobId=")), "")
    job_id = job_line[len("    jobId="):]
    checks.true("a job id of 36 lower-case characters", len(job_id) == 36 and job_id == job_id.lower(), job_id)
    start = lines.index("[4] confirmar e assinar (RSA PKCS#1 v1.5 sobre o hash SHA-256)") if \
        "[4] confirmar e assinar (RSA PKCS#1 v1.5 sobre o hash SHA-256)" in lines else len(lines)
    checks.equal("lines up to step 4", lines[:start + 1],
                 head_lines(double, len(chain_ders), only_leaf) +
                 ["[2] initiate (LocalCertificate)", job_line, "[3] esperar pelos DigestInfo a assinar",
                  '    2 DigestInfo; signatureName="Assinatura 1"',
                  "[4] confirmar e assinar (RSA PKCS#1 v1.5 sobre o hash SHA-256)"])
    asked = "\r\n".join(lines[start + 1:])
    for shown in (double.url + " pede a sua assinatura", DOCUMENT_NAME + " (1)", DOCUMENT_NAME + " (2)"):
        checks.true("the confirmation shows " + shown, shown in asked)
    checks.true("the confirmation is answered", confirmation in asked, asked)
    checks.true("the lines after the confirmation", out.endswith(
        "    2 assinatura(s) verificada(s) contra a chave pública\r\n[5] confirm\r\n[6] esperar pelo selo\r\n"
        "    Completed; signedDocuments=1\r\n[7] submit final\r\n"
        "OK — documento assinado. Confirme no backoffice o estado e o PDF.\r\n"), out[-400:])

    recorded = [r for r in double.requests() if r["server"] == "localhost"]
    checks.equal("the requests in order", [(r["method"], r["path"], r["query"]) for r in recorded], [
        ("GET", "/api/Sign/document", "signCode=%s&documentId=%d" % (SIGN_CODE_QUERY, DOCUMENT_ID)),
        ("POST", "/api/Sign/initiate", ""),
        ("GET", "/api/Sign/status/" + job_id, "signCode=" + SIGN_CODE_QUERY),
        ("POST", "/api/Sign/confirm", ""),
        ("GET", "/api/Sign/status/" + job_id, "signCode=" + SIGN_CODE_QUERY),
        ("PUT", "/api/Sign/document/submit", "signCode=" + SIGN_CODE_QUERY)])
    if len(recorded) != 6:
        return
    bodies = [base64.b64decode(r["bodyBase64"]).decode("utf-8") for r in recorded]
    chain = ",".join(system_json(base64.b64encode(der).decode()) for der in chain_ders)
    checks.equal("the initiate body", bodies[1],
                 '{"jobId":"' + job_id + '","provider":2,"signCode":' + system_json(SIGN_CODE) +
                 ',"certificateChainBase64":[' + chain + '],"documents":[{"documentId":1.50,"name":' +
                 system_json(DOCUMENT_NAME) + ',"type":"application/pdf","userId":123456789012345678901234,'
                 '"formField":{"x":10.0,"y":20,"width":1e2,"height":50,"pageNumber":2}}]}')
    signatures = [s["signatureBase64"] for s in json.loads(bodies[3]).get("clientSignatures", [])]
    checks.equal("the confirm body", bodies[3],
                 '{"signCode":' + system_json(SIGN_CODE) + ',"signatureName":"Assinatura 1","clientSignatures":[' +
                 ",".join('{"uniqueId":"h%d","signatureBase64":%s}' % (i, system_json(s))
                          for i, s in enumerate(signatures)) + ']}')
    headers = {name.lower(): value for name, value in recorded[3]["headers"]}
    checks.equal("the job id header of confirm", headers.get("x-signingjobid"), job_id)
    leaf = x509.load_der_x509_certificate(chain_ders[0])
    for index, signature in enumerate(signatures):
        data = CONTENT + (b"#%d" % index if index else b"")
        try:
            leaf.public_key().verify(base64.b64decode(signature), hashlib.sha256(data).digest(), padding.PKCS1v15(),
                                     utils.Prehashed(hashes.SHA256()))
        except Exception as failure:  # noqa: BLE001 - any failure of the check is the finding
            checks.true("signature h%d verifies" % index, False, repr(failure))
    checks.equal("the submit body", bodies[5],
                 '{"currentDocumentRecipientId":77,"allDocumentRecipient":[{"id":77,"signatureType":3}],'
                 '"documentRecipientFieldUpdateProperties":['
                 '{"id":5,"formFieldType":"sig","name":"z1","value":"v","isInitialField":false,"signatureType":3,'
                 '"pageNumber":2,"bounds":{"x":10.0,"y":20,"width":1e2,"height":50},"zoomValue":1.25},'
                 '{"id":6,"formFieldType":null,"name":null,"value":"","isInitialField":null,"signatureType":null,'
                 '"pageNumber":null,"bounds":null,"zoomValue":null}],'
                 '"cmdSignaturesUrl":["https://signatures.korvane.example/' + job_id + '"]}')


def sent_chain(double):
    initiate = next((r for r in double.requests() if r["path"] == "/api/Sign/initiate"), None)
    if initiate is None:
        return []
    body = json.loads(base64.b64decode(initiate["bodyBase64"]))
    return [base64.b64decode(text) for text in body.get("certificateChainBase64", [])]


def is_ordered_subset(part, whole):
    rest = iter(whole)
    return all(any(item == candidate for candidate in rest) for item in part)


def pkcs12_with_yes(wine, opts, checks, sign, double):
    # Only the file every other test signs with: under Wine each import's key lands in one container that
    # the prefix keeps, so a file with another key would make later signatures with this one fail.
    cases = [("password.p12", ["rsa-nonrep", "ca"], "Korvane Test Signer", True),
             ("password.p12", ["rsa-nonrep"], "Korvane Test Signer", False)]
    for pfx, chain_names, subject, full_chain in cases:
        with checks.case("PKCS#12 file %s, --yes, %s, --ca-file (SSL_CERT_FILE unset)" %
                         (pfx, "--full-chain" if full_chain else "leaf only")):
            double.reset()
            code, out, err = sign.run(sign.p12_args(pfx) + sign.document_args() + ["--yes"] +
                                      (["--full-chain"] if full_chain else []))
            checks.equal("exit code", code, 0)
            checks.equal("standard error", err, "")
            file_chain = [leaf_der(opts, name) for name in chain_names]
            chain = file_chain
            if full_chain:
                # Wine's import of a file gives back its key-bearing certificates alone (measured), so the
                # chain sent is the leaf and those of the file's other certificates the platform gives, in
                # file order; the whole chain is shown through the store below and by the portable tests.
                chain = sent_chain(double)
                checks.true("the chain is the leaf, then certificates of the file in file order",
                            chain[:1] == file_chain[:1] and is_ordered_subset(chain[1:], file_chain[1:]),
                            repr(len(chain)))
            check_whole_job(checks, opts, double, out.replace(subject, "Korvane Test Signer"), chain,
                            "--yes: confirmado sem perguntar.", not full_chain)


def store_with_typed_confirmation(wine, opts, checks, sign, double):
    with checks.case("store certificate, --full-chain, confirmation typed on a console, trust through "
                     "SSL_CERT_FILE"):
        double.reset()
        thumbprint = hashlib.sha1(leaf_der(opts, "rsa-nonrep")).hexdigest()
        # The issuer sits in the store beside the leaf, where the chain engine finds it.
        with SeededCertificate(wine, opts, os.path.join(opts.fixtures, "password.p12"), "Korvane-Test-1"), \
                SeededCertificate(wine, opts, os.path.join(opts.fixtures, "ca.der")):
            environment = ["env", "-u", "KORVANE_SIGN_BASE_URL", "-u", "KORVANE_SIGN_CODE",
                           "SSL_CERT_FILE=" + windows_path(sign.fixture("tls-root.crt"))]
            # Started by the launcher, which writes the exit code as a Windows parent reads it.
            code_folder = tempfile.mkdtemp(prefix="korvane-sign-")
            code_file = os.path.join(code_folder, "exit-code")
            terminal = Terminal(environment + wine.command(opts.launcher, [
                windows_path(code_file), windows_path(opts.exe), "sign", "--thumbprint", thumbprint.upper(),
                "--full-chain"] + sign.document_args()))
            try:
                asked = terminal.wait_for(lambda screen: any("[s/N]" in line for line in screen))
                checks.true("the confirmation is asked on the console", asked, "\n".join(terminal.screen()))
                if asked:
                    checks.equal("nothing confirmed before the answer",
                                 [r["path"] for r in double.requests() if r["method"] == "POST"],
                                 ["/api/Sign/initiate"])
                    terminal.keys("s", "Enter")
                    done = terminal.wait_for(lambda screen: any("OK — documento assinado" in line for line in screen)
                                             or any("ERRO" in line for line in screen))
                    screen = terminal.screen()
                    checks.true("the job ends signed", done and any("OK — documento assinado" in line
                                                                    for line in screen), "\n".join(screen))
                    checks.true("the typed answer shows", any(line.endswith("[s/N] s") for line in screen),
                                "\n".join(screen))
                ended = terminal.wait_for(lambda _: os.path.exists(code_file) and os.path.getsize(code_file) > 0)
                checks.true("the command ends", ended)
                if ended:
                    with open(code_file) as f:
                        checks.equal("exit code", int(f.read()), 0)
            finally:
                terminal.close()
                shutil.rmtree(code_folder, ignore_errors=True)
        recorded = [(r["method"], r["path"]) for r in double.requests()]
        checks.equal("the requests of the whole job", [path for _, path in recorded if not
                                                        path.startswith("/api/Sign/status/")],
                     ["/api/Sign/document", "/api/Sign/initiate", "/api/Sign/confirm", "/api/Sign/document/submit"])
        confirm = next((r for r in double.requests() if r["path"] == "/api/Sign/confirm"), None)
        initiate = next((r for r in double.requests() if r["path"] == "/api/Sign/initiate"), None)
        if initiate:
            body = json.loads(base64.b64decode(initiate["bodyBase64"]))
            checks.equal("the leaf and the chain engine's issuer are sent", body["certificateChainBase64"],
                         [base64.b64encode(leaf_der(opts, name)).decode() for name in ("rsa-nonrep", "ca")])
        checks.true("the signatures were sent", confirm is not None)


def check_only(wine, opts, checks, sign, double):
    cases = [
        ("--check, trust through SSL_CERT_FILE", "password.p12", "destinatario@korvane.example", "tls-root.crt",
         None, "—", []),
        ("the e-mail warning", "email.p12", "outra@korvane.example", None, "tls-root.crt",
         "signer@korvane.example",
         ["    AVISO: o email do certificado não é o do destinatário — o servidor vai recusar (EmailMismatch)."]),
        ("no warning for another letter case", "email.p12", "Signer@KORVANE.example", None, "tls-root.crt",
         "signer@korvane.example", []),
    ]
    for label, pfx, recipient, ssl_cert_file, ca_file, emails, warning in cases:
        with checks.case(label):
            double.reset(resultJson=result_json(recipient))
            code, out, err = sign.run(sign.p12_args(pfx) + sign.document_args() + ["--check", "--leaf-only"],
                                      ssl_cert_file=ssl_cert_file, ca_file=ca_file)
            checks.equal("exit code", code, 0)
            checks.equal("standard error", err, "")
            head = head_lines(double, 1, True, emails)
            head[0] = head[0].replace("Korvane Test Signer", "Korvane E-mail Signer" if pfx == "email.p12"
                                      else "Korvane Test Signer")
            head[3] = head[3].replace("destinatario@korvane.example", recipient)
            checks.equal("standard output", out.split("\r\n"),
                         head + warning + ["--check: nada foi enviado ao servidor além da leitura.", ""])
            checks.equal("exactly one request", [(r["method"], r["path"], r["query"]) for r in double.requests()],
                         [("GET", "/api/Sign/document", "signCode=%s&documentId=%d" % (SIGN_CODE_QUERY, DOCUMENT_ID))])


def brotli_document_answer(plain):
    """A document answer of a few hundred bytes that expands to plain."""
    return {"path": "/api/Sign/document", "bodyBase64": base64.b64encode(brotli.compress(plain, quality=5)).decode(),
            "encoding": "identity", "headers": {"Content-Encoding": "br"}}


def failures(wine, opts, checks, sign, double):
    page = "<html><body>" + "<p>falha & \"erro\" interno</p>\n" * 80 + "</body></html>"
    html_answer = system_json(page[:500])[:800]
    blanks = brotli_document_answer(b" " * (256 << 20))
    zeros = brotli_document_answer(b"[0" + b",0" * ((8 << 20) - 1) + b"]")
    cases = [
        ("a failed job", {"outcome": "fail"}, [], [],
         "ERRO: o job falhou: error=o servidor desistiu errorCode=E_TEST"),
        ("a job time-out", {"outcome": "never"}, [], ["--timeout", "1"],
         "ERRO: o job não chegou a 'AwaitingClientSignature' em 1s (último estado: Processing)"),
        ("a DigestInfo of SHA-1", {"hashesToSign": [
            {"uniqueId": "h0", "digestInfoBase64": base64.b64encode(SHA1_DIGEST_INFO).decode()}]}, [], [],
         "ERRO: o servidor enviou algo que não é um DigestInfo SHA-256 (35 bytes) — recusado"),
        ("a hash that is no base64", {"hashesToSign": [{"uniqueId": "h0", "digestInfoBase64": "no*base64"}]}, [], [],
         "ERRO inesperado (FormatException): The input is not a valid Base-64 string."),
        ("a 404", {"documentId": 43}, [], [],
         'ERRO: GET /api/Sign/document -> HTTP 404: {"success":false,"errorCode":"DocumentNotFound"}'),
        ("a 500 with an HTML page", {}, [{"path": "/api/Sign/document", "status": 500, "body": page,
                                          "contentType": "text/html"}], [],
         "ERRO: GET /api/Sign/document -> HTTP 500: " + html_answer),
        ("an error code that would clear the screen", {}, [{"path": "/api/Sign/document", "status": 200,
                                                            "body": '{"success":false,"errorCode":"E\\u001b[2J"}'}], [],
         "ERRO: o servidor não entrega o documento: errorCode=E\ufffd[2J"),
        ("256 MiB of blanks in %d bytes of br" % len(base64.b64decode(blanks["bodyBase64"])), {}, [blanks], [],
         "ERRO de rede: GET /api/Sign/document: a resposta descodificada excede o limite de 33554432 bytes"),
        ("16 MiB of [0,0,...] in %d bytes of br" % len(base64.b64decode(zeros["bodyBase64"])), {}, [zeros], [],
         "ERRO de rede: GET /api/Sign/document: a resposta tem mais de 524288 valores JSON"),
        ("an answer cut short of its declared length", {}, [{"path": "/api/Sign/document", "body": "{}",
                                                             "encoding": "identity", "framing": "length-over"}], [],
         "ERRO de rede: GET /api/Sign/document: a resposta terminou antes do fim (2 de 502 bytes)"),
    ]
    for label, document, overrides, more, line in cases:
        with checks.case(label):
            double.reset(**document)
            if overrides:
                double.override(*overrides)
            code, out, err = sign.run(sign.p12_args() + sign.document_args() + ["--yes"] + more)
            checks.equal("exit code", code, 1)
            checks.equal("standard error", err, line + "\r\n")
            checks.true("nothing was signed", "[5] confirm" not in out and not any(
                r["path"] == "/api/Sign/confirm" for r in double.requests()), out)


def untrusted(wine, opts, checks, sign, double):
    cases = [
        ("no extra root at all", None, None, double.url),
        ("an extra root that did not issue the server's chain", None, "tls-other-root.crt", double.url),
        ("SSL_CERT_FILE with another root", "tls-other-root.crt", None, double.url),
        ("a trusted chain for another host name", None, "tls-root.crt", double.other_name_url),
    ]
    for label, ssl_cert_file, ca_file, url in cases:
        with checks.case("refused: " + label):
            double.reset()
            code, out, err = sign.run(sign.p12_args() + sign.document_args(url) + ["--yes"],
                                      ssl_cert_file=ssl_cert_file, ca_file=ca_file)
            checks.equal("exit code", code, 1)
            checks.true("a network error", err.startswith("ERRO de rede: ") and err.endswith("\r\n")
                        and err.count("\r\n") == 1, err)
            checks.true("the job went no further", "[2]" not in out, out)
            checks.equal("no request reached the server", double.requests(), [])


SCENARIOS = {"pkcs12": pkcs12_with_yes, "store": store_with_typed_confirmation, "check": check_only,
             "failures": failures, "untrusted": untrusted}


def main():
    opts = options()
    wine = Wine(opts)
    checks = Checks()
    double = Double()
    sign = Sign(wine, opts, double)
    for name, scenario in SCENARIOS.items():
        if opts.scenario in ("all", name):
            scenario(wine, opts, checks, sign, double)
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
