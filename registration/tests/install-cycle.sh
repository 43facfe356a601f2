#!/usr/bin/env bash
# install and uninstall as separate runs in the test prefix, each result read back with Wine's reg tool
# and, through the driver, with the registry API: dry runs change nothing, a second install rewrites,
# uninstall removes exactly the host's keys and files, and a failed action is the last line printed.
# Usage: install-cycle.sh WINE_RUN COMMAND_EXE DRIVER HOST_EXE FIREFOX_EXTENSION_ID (Unix paths:
# tools/wine-run.sh, the program that runs the commands, the test driver that reads the registry back, the
# host path to register; then the build's Firefox add-on id)
set -euo pipefail
wine_run=$1 command_exe=$2 driver=$3 host_exe=$4 firefox_id=$5
extra_keys=('Software\Google\Chrome\NativeMessagingHosts\other.host')
# shellcheck source=registration/tests/registration-state.sh
source "$(dirname "${BASH_SOURCE[0]}")/registration-state.sh"
host="Z:${host_exe//\//\\}"

# A program of the build, its exit code as a Windows parent reads it.
wine_exe() { "$wine_run" --windows-exit-code "$@"; }
# Runs a command; its standard output (without CR) in $work/out, standard error in $work/err, exit code in $rc.
run_command() {
  rc=0
  wine_exe "$command_exe" "$@" >"$work/out.raw" 2>"$work/err" || rc=$?
  tr -d '\r' <"$work/out.raw" >"$work/out"
}
# What the registry API reads back, in $work/out.
read_state() { wine_exe "$driver" state | tr -d '\r' >"$work/out"; }
# The manifest file holds exactly the host's manifest: every member and value, nothing else.
expect_manifest() {
  python3 - "$1" "$2" "$3" "$host" <<'PYTHON' || fail "the $2 manifest is not the host's: $(cat "$1")"
import json, sys
file, kind, allowed, host = sys.argv[1:]
expected = {
    "name": "pt.korvane.pallox",
    "description": "Korvane Varirovarove: assinatura com o certificado digital do pr\u00f3prio signat\u00e1rio",
    "path": host,
    "type": "stdio",
    "allowed_origins" if kind == "chromium" else "allowed_extensions": [allowed],
}
with open(file, "rb") as manifest:
    raise SystemExit(json.loads(manifest.read().decode("utf-8")) != expected)
PYTHON
}
expect_rc() { [[ $rc == "$1" ]] || fail "$2: exit code $rc, expected $1; stderr: $(cat "$work/err")"; }
expect_out() { diff -u <(printf '%s\n' "$@") "$work/out" || fail "unexpected output"; }
last_line_is() { [[ $(tail -n 1 "$work/out") == "$1" ]] || fail "last line $(tail -n 1 "$work/out"), expected $1"; }
# The default value of HKCU\KEY as Wine's reg tool shows it; empty when the key or the value is missing.
reg_default() {
  wine reg query "HKCU\\$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p' || true
}
reg_has_key() { wine reg query "HKCU\\$1" >/dev/null 2>&1; }
expect_keys() {
  local key value expected
  local -A want=(["$chrome"]=$1 ["$edge"]=$2 ["$firefox"]=$3)
  read_state
  for key in "$chrome" "$edge" "$firefox"; do
    expected=${want[$key]}
    value=$(reg_default "$key")
    [[ $value == "$expected" ]] || fail "reg query HKCU\\$key gives '$value', expected '$expected'"
    grep -qxF "HKCU\\$key: ${expected:-(none)}" "$work/out" || fail "registry API: $(grep -F "$key" "$work/out")"
  done
}

chromium_file="$folder\\pt.korvane.pallox.chromium.json"
firefox_file="$folder\\pt.korvane.pallox.firefox.json"

install_lines=("escrever $chromium_file" "escrever $firefox_file" "registar HKCU\\$chrome" "registar HKCU\\$edge"
               "registar HKCU\\$firefox" "Host pt.korvane.pallox registado para $host.")
uninstall_lines=("remover  $chromium_file" "remover  $firefox_file" "remover  HKCU\\$chrome" "remover  HKCU\\$edge"
                 "remover  HKCU\\$firefox" "Host removido.")

echo "-- install --dry-run creates nothing"
run_command install --dry-run --chrome-extension-id "$id" --host-path "$host"
expect_rc 0 "install --dry-run"
expect_out "${install_lines[@]}"
[[ ! -e $unix_local/Korvane ]] || fail "a dry run created the folder"
expect_keys "" "" ""

echo "-- install writes both manifests and the three keys"
run_command install --chrome-extension-id "$id" --host-path "$host"
expect_rc 0 install
expect_out "${install_lines[@]}"
expect_keys "$chromium_file" "$chromium_file" "$firefox_file"
for file in chromium firefox; do
  [[ -f $unix_folder/pt.korvane.pallox.$file.json ]] || fail "no $file manifest in $unix_folder"
  cp "$unix_folder/pt.korvane.pallox.$file.json" "$work/$file.json"
done
expect_manifest "$work/chromium.json" chromium "chrome-extension://$id/"
expect_manifest "$work/firefox.json" firefox "$firefox_id"

echo "-- a second install rewrites files and values"
printf 'stale' >"$unix_folder/pt.korvane.pallox.chromium.json"
wine reg add "HKCU\\$edge" /ve /d stale /f >/dev/null
run_command install --chrome-extension-id "$id" --host-path "$host"
expect_rc 0 "second install"
cmp "$work/chromium.json" "$unix_folder/pt.korvane.pallox.chromium.json" || fail "the manifest was not rewritten"
cmp "$work/firefox.json" "$unix_folder/pt.korvane.pallox.firefox.json" || fail "the Firefox manifest changed"
expect_keys "$chromium_file" "$chromium_file" "$firefox_file"

echo "-- uninstall --dry-run deletes nothing"
run_command uninstall --dry-run --chrome-extension-id "$id"
expect_rc 0 "uninstall --dry-run"
expect_out "${uninstall_lines[@]}"
expect_keys "$chromium_file" "$chromium_file" "$firefox_file"
[[ -f $unix_folder/pt.korvane.pallox.chromium.json && -f $unix_folder/pt.korvane.pallox.firefox.json ]] ||
  fail "a dry run deleted a manifest"

echo "-- uninstall removes the host's keys and files, nothing beside them"
wine reg add 'HKCU\Software\Google\Chrome\NativeMessagingHosts\other.host' /ve /d other /f >/dev/null
printf 'other' >"$unix_folder/other.json"
run_command uninstall --chrome-extension-id "$id"
expect_rc 0 uninstall
expect_out "${uninstall_lines[@]}"
expect_keys "" "" ""
for key in "$chrome" "$edge" "$firefox"; do
  ! reg_has_key "$key" || fail "HKCU\\$key is still there"
  reg_has_key "${key%\\*}" || fail "the parent of HKCU\\$key went too"
done
[[ $(reg_default 'Software\Google\Chrome\NativeMessagingHosts\other.host') == other ]] || fail "another host's key changed"
[[ ! -e $unix_folder/pt.korvane.pallox.chromium.json && ! -e $unix_folder/pt.korvane.pallox.firefox.json ]] ||
  fail "a manifest is still there"
[[ -f $unix_folder/other.json ]] || fail "the folder or another file went too"

echo "-- uninstall when nothing is registered"
run_command uninstall --chrome-extension-id "$id"
expect_rc 0 "second uninstall"
expect_out "${uninstall_lines[@]}"

echo "-- a key with a subkey of its own stops uninstall at its line"
run_command install --chrome-extension-id "$id" --host-path "$host"
expect_rc 0 install
wine reg add "HKCU\\$chrome\\child" /f >/dev/null
run_command uninstall --chrome-extension-id "$id"
expect_rc 1 "uninstall over a subkey"
last_line_is "remover  HKCU\\$chrome"
grep -q '^ERRO: ' "$work/err" || fail "no error line: $(cat "$work/err")"
[[ ! -e $unix_folder/pt.korvane.pallox.chromium.json ]] || fail "the files before the failure were not removed"
# The refused key and the keys after it stay as they were.
expect_keys "$chromium_file" "$chromium_file" "$firefox_file"
wine reg delete "HKCU\\$chrome" /f >/dev/null

echo "-- a folder that cannot be created stops install at its line"
clean
printf 'not a folder' >"$unix_local/Korvane"
run_command install --chrome-extension-id "$id" --host-path "$host"
expect_rc 1 "install below a file"
last_line_is "escrever $chromium_file"
grep -q '^ERRO: ' "$work/err" || fail "no error line: $(cat "$work/err")"
expect_keys "" "" ""
echo "ok: install and uninstall cycle"
