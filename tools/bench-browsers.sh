#!/usr/bin/env bash
# Builds the Windows target and prints the browser figures of korvane-pallox.exe against a trivial echo
# host: connectNative to the first frame (cold and with a warm wineserver) and the status round trip, in
# chromium and firefox-esr, each in a network namespace with loopback only. Needs root.
# Usage: bench-browsers.sh [--browsers chromium,firefox] [--cold N] [--warm N] [--statuses N]
set -euo pipefail
# shellcheck source=tools/fixed-layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"
exec </dev/null
bash "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# shellcheck source=tools/windows-program.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-program.sh"
korvane_prepare_windows_build korvane-pallox echo-host launch dialog-answerer store-seeder
mapfile -t browser_args <"$KORVANE_BUILD_DIR/tests/browser/browser-arguments.txt"
python3 tests/browser/bench_browsers.py "${browser_args[@]}" --run-folder "$KORVANE_BUILD_DIR/bench-browsers" "$@"
