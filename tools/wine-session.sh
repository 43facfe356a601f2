#!/usr/bin/env bash
# Sourced by the scripts that run Windows programs: starts Xvfb and a private Wine prefix with one
# wineserver kept alive, and stops exactly what it started when the calling script exits.
# Expects KORVANE_BUILD_DIR to point at the Windows build tree.

korvane_wine_session_start() {
  export WINEPREFIX="$KORVANE_BUILD_DIR/wineprefix"
  export WINEDEBUG=-all
  export WINEARCH=win64
  export WINEDLLOVERRIDES="mscoree,mshtml="

  # Xvfb first: a wineserver started without a display breaks later processes that have one. A person
  # at a display of their own names it in KORVANE_USE_DISPLAY instead.
  if [[ -n "${KORVANE_USE_DISPLAY:-}" ]]; then
    export DISPLAY="$KORVANE_USE_DISPLAY"
  else
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    KORVANE_XVFB_PID=$!
    local display
    read -r display <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$display"
  fi

  if [[ ! -f "$WINEPREFIX/.korvane-ready" ]]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.korvane-ready"
  fi
  wineserver -p
  # Start Wine's own background processes now, detached from any output pipe: a test runner that
  # waits for its child's output to close would otherwise wait for them forever.
  /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
  trap korvane_wine_session_stop EXIT
}

korvane_wine_session_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [[ -n "${KORVANE_XVFB_PID:-}" ]]; then
    kill "$KORVANE_XVFB_PID" >/dev/null 2>&1 || true
    wait "$KORVANE_XVFB_PID" 2>/dev/null || true
  fi
}
