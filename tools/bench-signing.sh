#!/usr/bin/env bash
# Builds the Windows target and prints the signing benchmark's figures, run under Wine.
# Usage: bench-signing.sh [SIGNATURES_PER_FIGURE]
set -euo pipefail
# shellcheck source=tools/fixed-layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"
# shellcheck source=tools/windows-program.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-program.sh"
korvane_run_windows_program signing_benchmark bench/signing_benchmark.exe "${1:-200}"
