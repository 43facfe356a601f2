#!/usr/bin/env bash
# Shows why no thread is started with std::thread(...).detach(): runs the probe both ways under Wine, on all
# CPUs and pinned to one. Usage: probe-detached-threads.sh [ROUNDS [THREADS_PER_ROUND [STARTERS]]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset windows >&2
cmake --build --preset windows -j 4 --target detached_thread_probe >&2
export KORVANE_BUILD_DIR="$root/build/windows"
# shellcheck source=tools/wine-session.sh
source "$root/tools/wine-session.sh"
korvane_wine_session_start
probe="$KORVANE_BUILD_DIR/tests/probes/detached_thread_probe.exe"
args=("${1:-500}" "${2:-20}" "${3:-4}")
cpu=$(($(nproc) - 1))
for mode in plain gated; do
  # A lost thread or a crash is the finding, not a failure of this script.
  "$root/tools/wine-run.sh" "$probe" "$mode" "${args[@]}" || true
  echo -n "pinned to CPU $cpu: "
  taskset -c "$cpu" "$root/tools/wine-run.sh" "$probe" "$mode" "${args[@]}" || true
done
