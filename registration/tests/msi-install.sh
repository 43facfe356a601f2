#!/usr/bin/env bash
# The installer inputs consumed by a real MSI builder: manifests writes them (twice, byte-identical, the
# manifests naming the bare executable), wixl builds a per-user MSI from the fragment and the include
# around a small test product, msiexec installs it in the test prefix, the browsers' lookup finds the
# installed host, and uninstalling removes the keys and files again.
# Usage: msi-install.sh WINE_RUN COMMAND_EXE DRIVER HOST_EXE FIREFOX_EXTENSION_ID (Unix paths: the program
# that runs manifests, the test driver that reports the user's folders, the host the MSI installs)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run=$1 command_exe=$2 driver=$3 host_exe=$4 firefox_id=$5
id=abcdefghijklmnopabcdefghijklmnop
keys=('Software\Google\Chrome\NativeMessagingHosts\pt.korvane.pallox'
      'Software\Microsoft\Edge\NativeMessagingHosts\pt.korvane.pallox'
      'Software\Mozilla\NativeMessagingHosts\pt.korvane.pallox')
product_key='Software\Korvane\Pallox'

fail() { echo "FAIL: $*" >&2; exit 1; }
wine() { "$wine_run" "$@"; }
# A program of the build, its exit code as a Windows parent reads it.
wine_exe() { "$wine_run" --windows-exit-code "$@"; }
windows_path() { local path=$1; echo "Z:${path//\//\\}"; }
# Wine's reg tool prints its errors on standard output: a missing key gives nothing here.
reg_values() {
  local values
  if values=$(wine reg query "HKCU\\$1" 2>/dev/null); then
    printf '%s\n' "$values" | tr -d '\r'
  fi
}
reg_default() { reg_values "$1" | sed -n 's/^ *(Default) *REG_SZ *//p'; }
reg_named() { reg_values "$1" | sed -n "s/^ *$2 *REG_SZ *//p"; }

work=$(mktemp -d)
msi="$work/product.msi"
trap 'wine msiexec /x "$(windows_path "$msi")" /qn >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cd "$work"

echo "-- manifests twice into one folder"
for run in 1 2; do
  wine_exe "$command_exe" manifests --out "$(windows_path "$work/inputs")" --chrome-extension-id "$id" >/dev/null
  cp -r inputs "run$run"
done
diff -r run1 run2 >/dev/null || fail "two runs of manifests differ"
for manifest in inputs/*.json; do
  python3 -c 'import json, sys; sys.exit(json.load(open(sys.argv[1]))["path"] != "korvane-pallox.exe")' "$manifest" ||
    fail "$manifest does not name the bare korvane-pallox.exe"
done

echo "-- wixl builds the MSI"
# What this builder needs of the generated fragment: it does not know RemoveRegistryKey (the removal of
# the values it wrote is its own on uninstall) and wants a slash after $(var.ManifestDir). The generated
# files themselves stay as written.
mkdir mapped
grep -v '<RemoveRegistryKey ' inputs/NativeMessagingHost.wxs |
  sed 's|\$(var\.ManifestDir)\\|$(var.ManifestDir)/|' >mapped/NativeMessagingHost.wxs
# It accepts sources only relative to the current folder.
cp "$host_exe" korvane-pallox.exe
wixl -a x64 -I inputs -D ManifestDir=inputs -D HostExe=korvane-pallox.exe -o product.msi \
  "$here/TestProduct.wxs" mapped/NativeMessagingHost.wxs

echo "-- msiexec installs it for the user"
for key in "${keys[@]}"; do
  [[ -z $(reg_values "$key") ]] || fail "HKCU\\$key is registered before the install"
done
wine msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i failed"
local_app_data=$(wine_exe "$driver" state | tr -d '\r' | sed -n 's/^local-app-data: //p')
install_folder="$local_app_data\\Programs\\Korvane\\Pallox"
chromium="$install_folder\\pt.korvane.pallox.chromium.json"
firefox="$install_folder\\pt.korvane.pallox.firefox.json"
[[ $(reg_default "${keys[0]}") == "$chromium" ]] || fail "Chrome key: $(reg_values "${keys[0]}")"
[[ $(reg_default "${keys[1]}") == "$chromium" ]] || fail "Edge key: $(reg_values "${keys[1]}")"
[[ $(reg_default "${keys[2]}") == "$firefox" ]] || fail "Firefox key: $(reg_values "${keys[2]}")"
[[ $(reg_named "$product_key" ChromiumManifest) == "$chromium" ]] || fail "product key: $(reg_values "$product_key")"
[[ $(reg_named "$product_key" FirefoxManifest) == "$firefox" ]] || fail "product key: $(reg_values "$product_key")"
python3 "$here/browser-host-lookup.py" --wine-run "$wine_run" --expect-exe "$install_folder\\korvane-pallox.exe" \
  --chromium-extension-id "$id" --firefox-extension-id "$firefox_id"

echo "-- msiexec /x removes it"
wine msiexec /x "$(windows_path "$msi")" /qn || fail "msiexec /x failed"
for key in "${keys[@]}" "$product_key"; do
  [[ -z $(reg_values "$key") ]] || fail "HKCU\\$key is still there"
done
unix_folder=$(wine winepath.exe -u "$install_folder" | tr -d '\r')
[[ ! -e $unix_folder/pt.korvane.pallox.chromium.json && ! -e $unix_folder/korvane-pallox.exe ]] ||
  fail "installed files are still there"
echo "ok: MSI install and removal"
