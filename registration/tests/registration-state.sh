# shellcheck shell=bash disable=SC2034,SC2154  # set by, and for, the script that sources this one
# What the registration scripts share, sourced once wine_run and driver are set: a scratch folder in
# $work, the host's three keys, the user's local application data as the driver reads it, and clean(),
# which removes the host's keys, those of extra_keys, and its folder, now and when the script ends.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

id=abcdefghijklmnopabcdefghijklmnop
chrome='Software\Google\Chrome\NativeMessagingHosts\pt.korvane.pallox'
edge='Software\Microsoft\Edge\NativeMessagingHosts\pt.korvane.pallox'
firefox='Software\Mozilla\NativeMessagingHosts\pt.korvane.pallox'

fail() { echo "FAIL: $*" >&2; exit 1; }
wine() { "$wine_run" "$@"; }

wine "$driver" state | tr -d '\r' >"$work/state"
local_app_data=$(sed -n 's/^local-app-data: //p' "$work/state")
unix_local=$(wine winepath.exe -u "$local_app_data" | tr -d '\r')
[[ -d $unix_local ]] || fail "no local application data folder at $unix_local"
folder="$local_app_data\\Korvane\\Pallox"
unix_folder="$unix_local/Korvane/Pallox"

clean() {
  local key
  for key in "$chrome" "$edge" "$firefox" "${extra_keys[@]}"; do
    wine reg delete "HKCU\\$key" /f >/dev/null 2>&1 || true
  done
  rm -rf "$unix_local/Korvane"
}
clean
trap 'clean; rm -rf "$work"' EXIT
