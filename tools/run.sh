#!/usr/bin/env bash
# Sets everything up and runs the program's main job in a real browser: chromium opens the demo page,
# served over HTTPS at the build's production origin, and the page, through the test extension, has the
# real korvane-pallox.exe (under Wine, started by the browser through the product's host manifest) give
# its status, list the certificates, open a certificate file, and sign two documents, whose signatures
# the page verifies. Each request and answer is printed as the page sees it; the verdict is the exit code.
#
# With a display (DISPLAY set) the browser and the dialogs appear there and a person answers them; without
# one, they appear on Xvfb and tests/exe/dialog-answerer.exe answers them. Everything runs in a network
# namespace with loopback only. Works from a fresh clone, as root, with no standard input.
set -euo pipefail
# shellcheck source=tools/fixed-layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
exec </dev/null

person=()
if [[ -n "${DISPLAY:-}" ]]; then
  export KORVANE_USE_DISPLAY=$DISPLAY
  person=(--person)
fi

bash tools/setup.sh

# shellcheck source=tools/windows-program.sh
source tools/windows-program.sh
korvane_prepare_windows_build korvane-pallox launch dialog-answerer store-seeder echo-host
mapfile -t browser_args <"$KORVANE_BUILD_DIR/tests/browser/browser-arguments.txt"
python3 tests/browser/browser_flow.py "${browser_args[@]}" --browser chromium --scenario flow --headed \
  --run-folder "$KORVANE_BUILD_DIR/demo" "${person[@]}"
