#!/usr/bin/env bash
# Registers HOST_EXE with the install command of COMMAND_EXE and finds it the way the browsers do;
# uninstalls after. Usage: host-lookup.sh WINE_RUN COMMAND_EXE HOST_EXE FIREFOX_EXTENSION_ID (Unix paths)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run=$1 command_exe=$2 host_exe=$3 firefox_id=$4
id=abcdefghijklmnopabcdefghijklmnop
host="Z:${host_exe//\//\\}"
trap '"$wine_run" --windows-exit-code "$command_exe" uninstall --chrome-extension-id "$id" >/dev/null' EXIT

"$wine_run" --windows-exit-code "$command_exe" install --chrome-extension-id "$id" --host-path "$host" >/dev/null
python3 "$here/browser-host-lookup.py" --wine-run "$wine_run" --expect-exe "$host" \
  --chromium-extension-id "$id" --firefox-extension-id "$firefox_id"
# The checker itself refuses an extension the manifest does not allow.
if python3 "$here/browser-host-lookup.py" --wine-run "$wine_run" --expect-exe "$host" \
  --chromium-extension-id bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb --firefox-extension-id "$firefox_id" 2>/dev/null; then
  echo "FAIL: the lookup accepted an extension that is not allowed" >&2
  exit 1
fi
