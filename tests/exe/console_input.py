"""The console prompts of the command line on a real console: console-probe.exe runs under tmux, keys are
typed into the pane the way a person types them, and the screen is read back. A password typed with
Backspace and arrows never shows; the confirmation prints its Portuguese texts and reads one line.
With redirected input neither asks: the password is none and the confirmation declines, its text arriving
as UTF-8 bytes."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from korvane_exe import EXIT_BOUND, Checks, Wine, options, windows_path

POLL_STEP = 0.05
PROMPT = "Password de demo.p12:"


class Terminal:
    """A private tmux server with one pane running one program; the pane stays readable after it ends."""

    def __init__(self, command):
        self.folder = tempfile.mkdtemp(prefix="korvane-console-")
        self.socket = os.path.join(self.folder, "tmux")
        config = os.path.join(self.folder, "tmux.conf")
        with open(config, "w") as f:
            f.write("set -g remain-on-exit on\nset -g status off\n")
        self.tmux("-f", config, "new-session", "-d", "-s", "probe", "-x", "120", "-y", "40",
                  " ".join(shlex_quote(part) for part in command))

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket] + list(args), capture_output=True, text=True,
                              check=True).stdout

    def screen(self):
        lines = self.tmux("capture-pane", "-p", "-t", "probe").splitlines()
        return [line.rstrip() for line in lines if not line.startswith("Pane is dead")]

    def wait_for(self, condition):
        """Polls the screen until condition(screen) holds; False when the bound passes first."""
        deadline = time.monotonic() + EXIT_BOUND
        while time.monotonic() < deadline:
            if condition(self.screen()):
                return True
            time.sleep(POLL_STEP)
        return False

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "probe", *keys)

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.folder, ignore_errors=True)


def shlex_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def wait_for_file(path):
    deadline = time.monotonic() + EXIT_BOUND
    while time.monotonic() < deadline:
        if os.path.exists(path):
            time.sleep(POLL_STEP)
            with open(path, "rb") as f:
                return f.read().decode()
        time.sleep(POLL_STEP)
    return None


def on_console(wine, opts, mode_args, ready, keys):
    """Runs the probe on a console, waits until ready(screen), types the keys; (result, final screen)."""
    folder = tempfile.mkdtemp(prefix="korvane-result-")
    result = os.path.join(folder, "result.txt")
    terminal = Terminal(wine.command(opts.probe, [mode_args[0], windows_path(result)] + mode_args[1:]))
    try:
        if not terminal.wait_for(ready):
            return None, terminal.screen()
        if keys:
            terminal.keys(*keys)
        answer = wait_for_file(result)
        # The probe waits for one more Enter before it ends, so this is the screen the prompt left.
        screen = terminal.screen()
        terminal.keys("Enter")
        return answer, screen
    finally:
        terminal.close()
        shutil.rmtree(folder, ignore_errors=True)


def prompt_shown(screen):
    return any(line == PROMPT for line in screen)


def hidden_input(wine, opts, checks):
    cases = [
        ("typing, Backspace, arrows, a function key and Enter", "hidden",
         ["a", "b", "BSpace", "c", "Left", "Right", "Up", "F1", "é", "Space", "Z", "Enter"], "password:acé Z"),
        ("Backspace on nothing, then Enter at once", "hidden", ["BSpace", "BSpace", "Enter"], "password:"),
        ("Backspace down to nothing and on", "hidden", ["x", "y", "BSpace", "BSpace", "BSpace", "q", "Enter"],
         "password:q"),
        # The probe puts the key events into the console's input itself.
        ("Alt+0231 on the numeric keypad, then x and Enter", "hidden-alt-numpad", [], "password:çx"),
    ]
    for label, mode, keys, expected in cases:
        with checks.case("the hidden password: " + label):
            answer, screen = on_console(wine, opts, [mode], prompt_shown, keys)
            checks.equal(label + ": the password", answer, expected)
            # Only the prompt is on the screen: no typed character, no mask.
            checks.equal(label + ": the screen", [line for line in screen if line], [PROMPT])


def confirmation(wine, opts, checks):
    pt_screen = [
        "Assinar com o seu certificado",
        "https://sign.korvane.example pede a sua assinatura",
        "Vai assinar 1 documento:",
        "  • contrato.pdf",
        "Certificado: Signatário Demonstração",
        "Emitido por: Korvane Test CA",
        "A seguir, o sistema pode pedir o PIN do cartão.",
    ]
    cases = [
        ("yes in Portuguese", "pt", [" s ", "Enter"], "confirmed", "Assinar? [s/N]  s"),
        ("an English request asks the same question", "en", ["y", "Enter"], "confirmed", "Sign? [s/N] y"),
        ("sim is no yes", "pt", ["sim", "Enter"], "declined", "Assinar? [s/N] sim"),
        ("an empty line declines", "pt", ["Enter"], "declined", "Assinar? [s/N]"),
    ]
    for label, language, keys, expected, question in cases:
        with checks.case("the console confirmation: " + label):
            asked = question.split("]")[0] + "]"
            answer, screen = on_console(wine, opts, ["confirm", language],
                                        lambda lines, asked=asked: any(line.startswith(asked) for line in lines), keys)
            checks.equal(label + ": the answer", answer, expected)
            shown = [line for line in screen if line]
            checks.equal(label + ": the question and the typed line", shown[-1:], [question])
            if language == "pt":
                checks.equal(label + ": the Portuguese texts", shown[:-1], pt_screen)


def redirected(wine, opts, checks):
    folder = tempfile.mkdtemp(prefix="korvane-result-")
    result = os.path.join(folder, "result.txt")
    try:
        with checks.case("redirected input: no password is read and nothing is asked"):
            code, out, err = wine.run(opts.probe, ["hidden", windows_path(result)], stdin=b"secret\r\n")
            checks.equal("exit code", code, 0)
            checks.equal("standard error", err, b"")
            checks.equal("the password", wait_for_file(result), "none")
        os.remove(result)
        with checks.case("redirected input: the confirmation declines without reading"):
            code, out, err = wine.run(opts.probe, ["confirm", windows_path(result), "pt"], stdin=b"s\r\n")
            checks.equal("exit code", code, 0)
            # The writer ends each line with CR LF; the lines inside the body keep their own line feeds.
            checks.equal("standard output, UTF-8", out.decode(errors="replace"),
                         "Assinar com o seu certificado\r\n"
                         "https://sign.korvane.example pede a sua assinatura\r\n"
                         "Vai assinar 1 documento:\n  • contrato.pdf\n\n"
                         "Certificado: Signatário Demonstração\nEmitido por: Korvane Test CA\n\n"
                         "A seguir, o sistema pode pedir o PIN do cartão.\r\n"
                         "Sem terminal para confirmar: use --yes para confirmar sem perguntar.\r\n")
            checks.equal("standard error", err, b"")
            checks.equal("the answer", wait_for_file(result), "declined")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


SCENARIOS = {"hidden": hidden_input, "confirmation": confirmation, "redirected": redirected}


def main():
    opts = options()
    wine = Wine(opts)
    checks = Checks()
    for name, scenario in SCENARIOS.items():
        if opts.scenario in ("all", name):
            scenario(wine, opts, checks)
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
