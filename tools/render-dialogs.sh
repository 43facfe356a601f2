#!/usr/bin/env bash
# Photographs every prompt window in Portuguese and English at 96 and 144 DPI into
# build/windows/pictures/*.png. Starts its own Wine session; the prefix's DPI is restored at the end.
# To add a window: write one render_<window> function and call it from render_all.
set -euo pipefail
# shellcheck source=tools/fixed-layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export KORVANE_BUILD_DIR="$root/build/windows"
program="$KORVANE_BUILD_DIR/tests/exe/render-dialogs.exe"
pictures="$KORVANE_BUILD_DIR/pictures"
[[ -x "$program" ]] || { echo "korvane-pallox: build the windows preset first ($program)" >&2; exit 1; }
mkdir -p "$pictures"

# shellcheck source=tools/wine-session.sh
source "$root/tools/wine-session.sh"
korvane_wine_session_start

desktop_key='HKCU\Control Panel\Desktop'
# Every process reads the DPI from the registry when it starts, so the next window uses the new value.
set_dpi() {
  /usr/lib/wine/wine64 reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
restore_dpi() {
  /usr/lib/wine/wine64 reg delete "$desktop_key" /v LogPixels /f >/dev/null 2>&1 || true
  korvane_wine_session_stop
}
trap restore_dpi EXIT

# photograph NAME ARGS...: runs the program, crops the screen to the window it reports, closes it. The
# pointer waits in the screen's corner, away from every window, so that no control is drawn hovered.
photograph() {
  local name=$1
  shift
  xdotool mousemove 0 0
  coproc window { "$root/tools/wine-run.sh" "$program" "$@"; }
  local left top right bottom
  if ! read -r left top right bottom <&"${window[0]}"; then
    echo "korvane-pallox: no window for $name" >&2
    return 1
  fi
  bottom=${bottom%$'\r'}
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$pictures/$name.png"
  echo >&"${window[1]}"
  wait "$window_PID"
  echo "$pictures/$name.png"
}

render_confirmation() {
  local lang=$1 dpi=$2
  photograph "confirm-$lang-$dpi-1" confirm "$lang" 1
  photograph "confirm-$lang-$dpi-3" confirm "$lang" 3
  photograph "confirm-$lang-$dpi-ampersand" confirm-ampersand "$lang"
}

render_password() {
  local lang=$1 dpi=$2
  photograph "password-$lang-$dpi-first" password "$lang" 1
  photograph "password-$lang-$dpi-third" password "$lang" 3
}

render_signing() {
  local lang=$1 dpi=$2
  photograph "signing-$lang-$dpi" signing "$lang"
}

render_all() {
  local dpi lang
  for dpi in 96 144; do
    set_dpi "$dpi"
    for lang in pt en; do
      render_confirmation "$lang" "$dpi"
      render_password "$lang" "$dpi"
      render_signing "$lang" "$dpi"
    done
  done
}

render_all
