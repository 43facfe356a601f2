#!/usr/bin/env bash
# Builds the Windows target and prints the signing benchmark's figures, run under Wine.
# Usage: bench-signing.sh [SIGNATURES_PER_FIGURE]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows --target signing_benchmark >/dev/null
export KORVANE_BUILD_DIR="$root/build/windows"
# shellcheck source=tools/wine-session.sh
source tools/wine-session.sh
korvane_wine_session_start
tools/wine-run.sh build/windows/core/signing/signing_benchmark.exe "${1:-200}"
