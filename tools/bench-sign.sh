#!/usr/bin/env bash
# Builds the Windows targets and prints the figures of one whole `sign` of a document with 50 hashes,
# korvane-pallox.exe under one warm Wine session against the signing API's test double on the loopback
# interface, step by step, against a trivial WinHTTP client that replays the same requests and signs the
# same hashes with the bare loop, in interleaved rounds.
# Usage: bench-sign.sh [ROUNDS]
set -euo pipefail
# shellcheck source=tools/fixed-layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"
# shellcheck source=tools/windows-program.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-program.sh"
korvane_prepare_windows_build korvane-pallox trivial-sign-client
fixtures="$KORVANE_BUILD_DIR/fixtures"
[[ -f "$fixtures/tls-root.crt" ]] || bash tests/fixtures/make-fixtures.sh "$fixtures" >&2
/usr/bin/python3 tests/signapi/signapi_double.py --fixtures "$fixtures" --max-seconds 900 -- \
  /usr/bin/python3 tests/exe/bench_sign.py --exe "$KORVANE_BUILD_DIR/app/korvane-pallox.exe" \
  --baseline-exe "$KORVANE_BUILD_DIR/tests/exe/trivial-sign-client.exe" --fixtures "$fixtures" --rounds "${1:-11}"
