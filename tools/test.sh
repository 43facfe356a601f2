#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the formatting and clang-tidy checks, the Windows
# build under Wine, the Windows-free core under sanitizers, and a short fuzzing run over the seed corpus.
set -euo pipefail
# shellcheck source=tools/fixed-layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/setup.sh

# CTest sees each GoogleTest program as one test; the programs name their skipped cases, listed here.
skipped_cases() {
  grep -h "^korvane-pallox test skipped: " "$1/Testing/Temporary/LastTest.log" || true
}

echo "== formatting"
bash tools/check-format.sh

jobs=$(nproc)
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

echo "== clang-tidy over the native build"
bash tools/check-tidy.sh "$root/build/native"

echo "== native tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
ctest --preset native
skipped_cases build/native

echo "== fuzzing smoke run"
bash tools/fuzz.sh "$root/build/native" 20

echo "== Windows tests under Wine"
export KORVANE_BUILD_DIR="$root/build/windows"
# shellcheck source=tools/wine-session.sh
source tools/wine-session.sh
korvane_wine_session_start
ctest --preset windows
skipped_cases build/windows
