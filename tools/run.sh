#!/usr/bin/env bash
# Sets everything up and runs the program's main job: one whole browser session against the real
# korvane-pallox.exe under Wine and Xvfb, started as a browser starts it. tests/exe/session.py plays the
# browser (frames over the process's pipes; tests/exe/launch.exe starts it as a Windows parent does) and,
# through tests/exe/dialog-answerer.exe, the user at the file picker, the password dialog and the
# confirmations; every message goes to standard output and the session's verdict is the exit code.
# Works from a fresh clone, as root, with no standard input.
#
# bash tools/run.sh --person: the dialogs show on the caller's display ($DISPLAY) and a person answers them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
exec </dev/null

person=()
if [[ ${1:-} == --person ]]; then
  : "${DISPLAY:?--person needs the display the person sits at in DISPLAY}"
  export KORVANE_USE_DISPLAY=$DISPLAY
  person=(--person)
fi

bash tools/setup.sh

# shellcheck source=tools/windows-program.sh
source tools/windows-program.sh
korvane_prepare_windows_build korvane-pallox launch dialog-answerer store-seeder
mapfile -t driver_args <"$KORVANE_BUILD_DIR/tests/exe/driver-arguments.txt"
python3 tests/exe/session.py "${driver_args[@]}" "${person[@]}"
