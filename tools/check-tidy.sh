#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every project source in a compile database and fails on any finding.
# Usage: check-tidy.sh BUILD_DIR (a configured native build, whose compile_commands.json lists the sources).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?usage: check-tidy.sh BUILD_DIR}
database="$build/compile_commands.json"
[[ -f "$database" ]] || { echo "korvane-pallox: check-tidy: no $database" >&2; exit 1; }

# The project's own translation units: under the source root, not generated into the build tree.
mapfile -t sources < <(python3 - "$database" "$root" <<'PY'
import json, os, sys
database, root = sys.argv[1], os.path.realpath(sys.argv[2])
build = os.path.realpath(os.path.dirname(database))
seen = set()
for entry in json.load(open(database)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root + os.sep) and not path.startswith(build + os.sep) and path not in seen:
        seen.add(path)
        print(path)
PY
)
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
printf '%s\0' "${sources[@]}" |
  xargs -0 -n 4 -P "$(nproc)" clang-tidy -p "$build" --quiet --warnings-as-errors='*' >"$report" 2>/dev/null || status=$?
if ((status != 0)); then
  grep -E 'warning:|error:' "$report" >&2 || cat "$report" >&2
  echo "korvane-pallox: check-tidy: findings above" >&2
  exit 1
fi
echo "clang-tidy: ${#sources[@]} files without findings"
