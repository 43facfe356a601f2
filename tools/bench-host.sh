#!/usr/bin/env bash
# Builds the Windows target and prints the host benchmark's figures, run under Wine.
# Usage: bench-host.sh [STATUS_REQUESTS [DRAIN_SECONDS]]
set -euo pipefail
# shellcheck source=tools/fixed-layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"
# shellcheck source=tools/windows-program.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-program.sh"
korvane_run_windows_program host_benchmark bench/host_benchmark.exe "${1:-10000}" "${2:-60}"
