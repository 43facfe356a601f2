#!/usr/bin/env bash
# Sourced by the scripts that run Windows programs of the build under Wine with the test fixtures.
# korvane_prepare_windows_build TARGET... configures and builds the targets of the windows preset, makes the
# fixtures if they are missing and starts the Wine session; korvane_run_windows_program TARGET PATH_IN_BUILD
# [ARGS...] does that for one target and runs it.

korvane_prepare_windows_build() {
  local root build fixtures
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cd "$root"
  build="$root/build/windows"
  cmake --preset windows >&2
  cmake --build --preset windows -j 4 --target "$@" >&2
  fixtures="$build/fixtures"
  [[ -f "$fixtures/password.p12" ]] || bash "$root/tests/fixtures/make-fixtures.sh" "$fixtures" >&2
  # Windows programs read the fixtures through Wine's Z: drive.
  export KORVANE_FIXTURES="Z:${fixtures//\//\\}"
  export KORVANE_BUILD_DIR="$build"
  # shellcheck source=tools/wine-session.sh
  source "$root/tools/wine-session.sh"
  korvane_wine_session_start
}

korvane_run_windows_program() {
  local target=$1 program=$2 root
  shift 2
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  korvane_prepare_windows_build "$target"
  "$root/tools/wine-run.sh" "$KORVANE_BUILD_DIR/$program" "$@"
}
