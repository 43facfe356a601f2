#!/usr/bin/env bash
# Sourced by the scripts that run one Windows program of the build under Wine with the test fixtures:
# korvane_run_windows_program TARGET PATH_IN_BUILD [ARGS...] configures and builds TARGET of the windows
# preset, makes the fixtures if they are missing, starts the Wine session and runs the program.

korvane_run_windows_program() {
  local target=$1 program=$2
  shift 2
  local root build fixtures
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cd "$root"
  build="$root/build/windows"
  cmake --preset windows >&2
  cmake --build --preset windows -j "$(nproc)" --target "$target" >&2
  fixtures="$build/fixtures"
  [[ -f "$fixtures/password.p12" ]] || bash "$root/tests/fixtures/make-fixtures.sh" "$fixtures" >&2
  # Windows programs read the fixtures through Wine's Z: drive.
  export KORVANE_FIXTURES="Z:${fixtures//\//\\}"
  export KORVANE_BUILD_DIR="$build"
  # shellcheck source=tools/wine-session.sh
  source "$root/tools/wine-session.sh"
  korvane_wine_session_start
  "$root/tools/wine-run.sh" "$build/$program" "$@"
}
