#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's private prefix (the CTest emulator).
# With --windows-exit-code first, the program is started by the test launcher (tests/exe/launch.exe) as a
# Windows parent starts it, and this script ends with the exit code GetExitCodeProcess gave: the Linux
# status of a Wine process can be a SIGKILL from the server after a clean exit, which no Windows parent sees.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tools/fixed-layout.sh
source "$here/fixed-layout.sh"
export WINEPREFIX=${WINEPREFIX:-$here/../build/windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
if [[ ${1:-} != --windows-exit-code ]]; then
  exec /usr/lib/wine/wine64 "$@"
fi
shift
launcher=${KORVANE_BUILD_DIR:-$here/../build/windows}/tests/exe/launch.exe
if [[ ! -f $launcher ]]; then
  echo "korvane-pallox: wine-run: no test launcher at $launcher" >&2
  exit 2
fi
program=$(realpath "$1")
shift
code_file=$(mktemp)
trap 'rm -f "$code_file"' EXIT
status=0
/usr/lib/wine/wine64 "$launcher" "Z:${code_file//\//\\}" "Z:${program//\//\\}" "$@" || status=$?
code=$(cat "$code_file")
if [[ -z $code ]]; then
  echo "korvane-pallox: wine-run: the launcher gave no exit code (status $status)" >&2
  exit $((status == 0 ? 2 : status))
fi
# A shell status has 8 bits: a larger Windows code (an exception's, for one) must not read as success.
exit $((code <= 255 ? code : 255))
