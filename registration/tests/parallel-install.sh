#!/usr/bin/env bash
# Four install runs at once, each for a host path of its own length, round after round: after every
# round each manifest is valid JSON and is, byte for byte, the text one of the runs writes alone; the
# folder holds nothing else; and every run either succeeded with its six lines or failed at a file with
# the error line. Half the rounds start without the folder, so the runs also make it side by side.
# Usage: parallel-install.sh WINE_RUN COMMAND_EXE DRIVER [ROUNDS] (Unix paths: tools/wine-run.sh, the
# program that runs the commands, the test driver that reads the registry back)
set -euo pipefail
wine_run=$1 command_exe=$2 driver=$3 rounds=${4:-30}
extra_keys=()
# shellcheck source=registration/tests/registration-state.sh
source "$(dirname "${BASH_SOURCE[0]}")/registration-state.sh"

# Paths of different lengths, so that a mix of two texts is never one of the texts.
hosts=('Z:\a.exe' 'Z:\opt\korvane\host.exe' 'Z:\opt\korvane\a much longer folder name\host.exe'
       'Z:\srv\p\korvane-pallox.exe')
names=(chromium firefox)

# Runs install for host number $1; exit code, standard output and standard error (without CR) in
# $work/run$1.rc, .out and .err.
install_host() {
  local rc=0
  wine "$command_exe" install --chrome-extension-id "$id" --host-path "${hosts[$1]}" \
    >"$work/run$1.raw" 2>"$work/run$1.err.raw" || rc=$?
  tr -d '\r' <"$work/run$1.raw" >"$work/run$1.out"
  tr -d '\r' <"$work/run$1.err.raw" >"$work/run$1.err"
  echo "$rc" >"$work/run$1.rc"
}

# What each run writes when it runs alone, and the six lines it prints.
for run in "${!hosts[@]}"; do
  install_host "$run"
  [[ $(cat "$work/run$run.rc") == 0 ]] || fail "install alone for ${hosts[$run]}: $(cat "$work/run$run.err")"
  for name in "${names[@]}"; do
    cp "$unix_folder/pt.korvane.pallox.$name.json" "$work/alone$run.$name.json"
  done
  printf '%s\n' "escrever $folder\\pt.korvane.pallox.chromium.json" "escrever $folder\\pt.korvane.pallox.firefox.json" \
    "registar HKCU\\$chrome" "registar HKCU\\$edge" "registar HKCU\\$firefox" \
    "Host pt.korvane.pallox registado para ${hosts[$run]}." >"$work/lines$run"
  cmp -s "$work/lines$run" "$work/run$run.out" || fail "install alone printed: $(cat "$work/run$run.out")"
done
cmp -s "$work/alone0.chromium.json" "$work/alone1.chromium.json" && fail "two host paths gave the same manifest"

# A run succeeded with its six lines, or printed its lines up to a file and failed there with one error line.
check_run() {
  local run=$1 rc last
  rc=$(cat "$work/run$run.rc")
  if [[ $rc == 0 ]]; then
    cmp -s "$work/lines$run" "$work/run$run.out" || fail "run $run succeeded with: $(cat "$work/run$run.out")"
    [[ ! -s $work/run$run.err ]] || fail "run $run succeeded with errors: $(cat "$work/run$run.err")"
    return
  fi
  [[ $rc == 1 ]] || fail "run $run ended with exit code $rc: $(cat "$work/run$run.err")"
  cmp -s "$work/run$run.out" <(head -n "$(wc -l <"$work/run$run.out")" "$work/lines$run") ||
    fail "run $run printed: $(cat "$work/run$run.out")"
  last=$(tail -n 1 "$work/run$run.out")
  [[ $last == "escrever "* ]] || fail "run $run failed after the line '$last'"
  [[ $(wc -l <"$work/run$run.err") == 1 && $(cat "$work/run$run.err") == "ERRO: não foi possível escrever ${last#escrever }: "* ]] ||
    fail "run $run failed with: $(cat "$work/run$run.err")"
}

# Each manifest is one run's text, whole.
check_manifests() {
  local name run
  for name in "${names[@]}"; do
    python3 -c 'import json, sys; json.load(open(sys.argv[1], encoding="utf-8"))' \
      "$unix_folder/pt.korvane.pallox.$name.json" || fail "the $name manifest is not JSON after round $round"
    for run in "${!hosts[@]}"; do
      cmp -s "$work/alone$run.$name.json" "$unix_folder/pt.korvane.pallox.$name.json" && continue 2
    done
    fail "the $name manifest is no run's text after round $round"
  done
  [[ $(ls -A "$unix_folder") == $'pt.korvane.pallox.chromium.json\npt.korvane.pallox.firefox.json' ]] ||
    fail "after round $round the folder holds: $(ls -A "$unix_folder")"
}

failed=0
for ((round = 1; round <= rounds; round++)); do
  ((round % 2 == 0)) || rm -rf "$unix_local/Korvane"
  for run in "${!hosts[@]}"; do
    install_host "$run" &
  done
  wait
  for run in "${!hosts[@]}"; do
    check_run "$run"
    [[ $(cat "$work/run$run.rc") == 0 ]] || failed=$((failed + 1))
  done
  check_manifests
done

wine "$driver" state | tr -d '\r' >"$work/state"
for key in "$chrome" "$edge"; do
  grep -qxF "HKCU\\$key: $folder\\pt.korvane.pallox.chromium.json" "$work/state" || fail "$(grep -F "$key" "$work/state")"
done
grep -qxF "HKCU\\$firefox: $folder\\pt.korvane.pallox.firefox.json" "$work/state" || fail "$(grep -F "$firefox" "$work/state")"
echo "ok: $rounds rounds of ${#hosts[@]} parallel installs, $failed runs failed at a file"
