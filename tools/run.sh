#!/usr/bin/env bash
# Sets everything up and runs the program's main job: one whole signing session against the real host
# under Wine. tests/e2e/signing_session plays the browser (frames over two pipes) and the user (answers
# the file picker, the password dialog and the confirmations); its transcript goes to standard output and
# its exit code is this script's. Works from a fresh clone, as root, with no standard input.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
exec </dev/null

bash tools/setup.sh

build="$root/build/windows"
cmake --preset windows >&2
cmake --build --preset windows -j "$(nproc)" --target signing_session >&2

fixtures="$build/fixtures"
for needed in password.p12 two-keys.p12 rsa-nonrep.der; do
  if [[ ! -f "$fixtures/$needed" ]]; then
    bash tests/fixtures/make-fixtures.sh "$fixtures" >&2
    break
  fi
done

export KORVANE_BUILD_DIR="$build"
# shellcheck source=tools/wine-session.sh
source tools/wine-session.sh
korvane_wine_session_start

# The program reads the fixtures through Wine's Z: drive.
export KORVANE_FIXTURES="Z:${fixtures//\//\\}"
"$root/tools/wine-run.sh" "$build/tests/e2e/signing_session.exe"
