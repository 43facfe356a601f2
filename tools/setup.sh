#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing; safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build git clang clang-format clang-tidy libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  wine wine64 xvfb x11-utils libz-mingw-w64-dev nlohmann-json3-dev googletest
  zlib1g-dev libbrotli-dev dpkg-dev
  openssl libssl-dev libnss3-tools python3 python3-cryptography python3-brotli imagemagick xdotool wixl tmux
  chromium firefox-esr fonts-dejavu-core iproute2 util-linux
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "korvane-pallox setup: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# Brotli for the Windows target, built from Debian's source package (see the script).
bash "$(dirname "${BASH_SOURCE[0]}")/setup-brotli-mingw.sh" /opt/korvane-pallox/brotli-mingw
