#!/usr/bin/env bash
# Builds the Windows target and prints the host benchmark's figures, run under Wine.
# Usage: bench-host.sh [STATUS_REQUESTS [DRAIN_SECONDS]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows --target host_benchmark >/dev/null
fixtures="$root/build/windows/fixtures"
[[ -f "$fixtures/password.p12" ]] || bash tests/fixtures/make-fixtures.sh "$fixtures" >/dev/null
export KORVANE_FIXTURES="Z:${fixtures//\//\\}"
export KORVANE_BUILD_DIR="$root/build/windows"
# shellcheck source=tools/wine-session.sh
source tools/wine-session.sh
korvane_wine_session_start
tools/wine-run.sh build/windows/core/host/host_benchmark.exe "${1:-10000}" "${2:-60}"
