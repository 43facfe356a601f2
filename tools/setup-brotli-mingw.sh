#!/usr/bin/env bash
# Builds the Brotli decoder for the Windows target from Debian's brotli source package, since Debian
# ships no MinGW build of it. The source comes through apt with a private list of deb-src entries made
# from the machine's own Debian sources, so the system's apt configuration stays as it is.
# Usage: setup-brotli-mingw.sh PREFIX   (installs PREFIX/include/brotli and PREFIX/lib; safe to run again)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=$1
stamp="$prefix/.korvane-built"
[[ -f "$stamp" ]] && exit 0

state=/var/lib/korvane-pallox/apt-source
rm -rf "$state"
mkdir -p "$state/sources.list.d" "$state/lists/partial"
: >"$state/sources.list"
# The same archives as the machine's binary packages, as source entries.
for file in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$file" ]] || continue
  sed -E 's/^Types:.*$/Types: deb-src/' "$file" >"$state/sources.list.d/$(basename "$file")"
done
if [[ -f /etc/apt/sources.list ]]; then
  sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$state/sources.list"
fi
apt_private=(-o "Dir::Etc::SourceList=$state/sources.list" -o "Dir::Etc::SourceParts=$state/sources.list.d"
  -o "Dir::State::Lists=$state/lists")

echo "korvane-pallox setup: building the Brotli decoder for the Windows target" >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
apt-get "${apt_private[@]}" update -qq
# Newest first; an archive may list a version whose files it does not serve, so fall back to the next.
fetched=0
for version in $(apt-cache "${apt_private[@]}" showsrc brotli | sed -n 's/^Version: //p' | sort -V -r -u); do
  if (cd "$work" && apt-get "${apt_private[@]}" source -qq "brotli=$version" >/dev/null 2>"$work/source.log"); then
    fetched=1
    break
  fi
  rm -rf "$work"/brotli*
done
if ((fetched == 0)); then
  cat "$work/source.log" >&2
  exit 1
fi
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'brotli-*' | head -1)
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBROTLI_DISABLE_TESTS=ON >/dev/null 2>&1
cmake --build "$work/build" --target brotlidec-static brotlicommon-static >/dev/null

rm -rf "$prefix"
mkdir -p "$prefix/lib" "$prefix/include"
cp -r "$source_dir/c/include/brotli" "$prefix/include/"
cp "$work/build/libbrotlidec-static.a" "$work/build/libbrotlicommon-static.a" "$prefix/lib/"
cp "$source_dir/LICENSE" "$prefix/"
echo "$version" >"$stamp"
