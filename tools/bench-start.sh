#!/usr/bin/env bash
# Builds the Windows target and prints the start-up figures of korvane-pallox.exe, run under one warm Wine
# session: start to the first status frame against a trivial console program, the time of `version`, and
# the DLLs loaded before the frame.
# Usage: bench-start.sh [ROUNDS [--exe EXE]] (EXE: another build of the executable, to compare with)
set -euo pipefail
# shellcheck source=tools/fixed-layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"
# shellcheck source=tools/windows-program.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-program.sh"
korvane_prepare_windows_build korvane-pallox trivial-frame
python3 tests/exe/bench_start.py --exe "$KORVANE_BUILD_DIR/app/korvane-pallox.exe" \
  --trivial "$KORVANE_BUILD_DIR/tests/exe/trivial-frame.exe" --rounds "${1:-30}" "${@:2}"
