#!/usr/bin/env bash
# Sets everything up and runs the program's main job: one whole signing session against the real host
# under Wine. tests/e2e/signing_session plays the browser (frames over two pipes) and the user (answers
# the file picker, the password dialog and the confirmations); its transcript goes to standard output and
# its exit code is this script's. Works from a fresh clone, as root, with no standard input.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
exec </dev/null

bash tools/setup.sh

# shellcheck source=tools/windows-program.sh
source tools/windows-program.sh
korvane_run_windows_program signing_session tests/e2e/signing_session.exe
