#!/usr/bin/env bash
# Photographs chromium (on the demo page) and korvane-pallox.exe's confirmation side by side, on an Xvfb
# display of its own wide enough for both, into build/windows/pictures/browser-confirmation.png. The
# README's picture is this file, copied to docs/pictures/. Needs root (the run's network namespace).
set -euo pipefail
# shellcheck source=tools/fixed-layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
exec </dev/null
bash tools/setup.sh

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1500x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$fifo"
rm -f "$fifo"
stop_xvfb() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap stop_xvfb EXIT
export KORVANE_USE_DISPLAY=":$display"

# shellcheck source=tools/windows-program.sh
source tools/windows-program.sh
korvane_prepare_windows_build korvane-pallox launch dialog-answerer store-seeder echo-host
trap 'korvane_wine_session_stop; stop_xvfb' EXIT
mapfile -t browser_args <"$KORVANE_BUILD_DIR/tests/browser/browser-arguments.txt"
pictures="$KORVANE_BUILD_DIR/pictures"
mkdir -p "$pictures"
# The confirmation is centred on the screen (the browser passes no window handle on Linux): the browser
# takes the left part, and the picture ends past the dialog's right edge.
python3 tests/browser/browser_flow.py "${browser_args[@]}" --browser chromium --scenario flow --headed \
  --window 0,0,530,800 --screenshot "$pictures/browser-display.png" --run-folder "$KORVANE_BUILD_DIR/picture"
convert "$pictures/browser-display.png" -crop 980x800+0+0 +repage "$pictures/browser-confirmation.png"
echo "$pictures/browser-confirmation.png"
