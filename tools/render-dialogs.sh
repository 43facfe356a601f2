#!/usr/bin/env bash
# Shows each prompt under Wine and Xvfb and screenshots it into build/windows/pictures/*.png, at 96 and
# 144 DPI. Build the windows preset first.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export KORVANE_BUILD_DIR="$root/build/windows"
render="$KORVANE_BUILD_DIR/platform/windows/render_dialogs.exe"
pictures="$KORVANE_BUILD_DIR/pictures"
mkdir -p "$pictures"

# shellcheck source=tools/wine-session.sh
source "$root/tools/wine-session.sh"
korvane_wine_session_start

# The prefix's LogPixels is read when the wineserver starts, so it is restarted after each change.
set_dpi() {
  wineserver -k >/dev/null 2>&1 || true
  /usr/lib/wine/wine64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
  wineserver -p
  /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
}

# shoot NAME ARGS...: runs the program, crops the screen to the rectangle it prints, then lets it close.
shoot() {
  local name=$1
  shift
  coproc RENDER { "$root/tools/wine-run.sh" "$render" "$@" 2>/dev/null; }
  local x y width height
  read -r x y width height <&"${RENDER[0]}"
  height=${height%$'\r'}
  import -window root -crop "${width}x${height}+${x}+${y}" +repage "$pictures/$name.png"
  echo done >&"${RENDER[1]}"
  wait "$RENDER_PID"
  echo "$pictures/$name.png"
}

for dpi in 96 144; do
  set_dpi "$dpi"
  for language in pt en; do
    for documents in 1 3; do
      shoot "confirm-$language-$documents-$dpi" confirm "$language" "$documents"
    done
  done
done
set_dpi 96
