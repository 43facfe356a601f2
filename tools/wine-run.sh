#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's private prefix (the CTest emulator).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tools/fixed-layout.sh
source "$here/fixed-layout.sh"
export WINEPREFIX=${WINEPREFIX:-$here/../build/windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
exec /usr/lib/wine/wine64 "$@"
