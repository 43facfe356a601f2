#!/usr/bin/env bash
# Builds the Windows target and prints the figures of one whole `sign` of a document with 50 hashes,
# korvane-pallox.exe under one warm Wine session against the signing API's test double on the loopback
# interface, step by step, against the same requests made by a trivial client.
# Usage: bench-sign.sh [ROUNDS]
set -euo pipefail
# shellcheck source=tools/fixed-layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"
# shellcheck source=tools/windows-program.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-program.sh"
korvane_prepare_windows_build korvane-pallox
fixtures="$KORVANE_BUILD_DIR/fixtures"
[[ -f "$fixtures/tls-root.crt" ]] || bash tests/fixtures/make-fixtures.sh "$fixtures" >&2
/usr/bin/python3 tests/signapi/signapi_double.py --fixtures "$fixtures" --max-seconds 900 -- \
  /usr/bin/python3 tests/exe/bench_sign.py --exe "$KORVANE_BUILD_DIR/app/korvane-pallox.exe" \
  --fixtures "$fixtures" --rounds "${1:-5}"
