#!/usr/bin/env bash
# Draws the brand icon from its SVG source and packs it as a Windows .ico holding 32-bit PNG images of
# 16, 32 and 48 pixels, in that order. Usage: make-icon.sh [OUTPUT.ico]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source_svg="$root/platform/windows/resources/korvane-icon.svg"
output=${1:-$root/platform/windows/resources/korvane.ico}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sizes=(16 32 48)
for size in "${sizes[@]}"; do
  # Rendering large and scaling down keeps the small sizes crisp; strip keeps the bytes reproducible.
  convert -background none -density 384 "$source_svg" -resize "${size}x${size}" -strip \
    -define png:exclude-chunks=date,time "PNG32:$work/$size.png"
done

python3 - "$output" "${sizes[@]/#/$work/}" <<'PY'
import struct, sys
output, images = sys.argv[1], [path + ".png" for path in sys.argv[2:]]
blobs = [open(path, "rb").read() for path in images]
offset = 6 + 16 * len(blobs)
directory = struct.pack("<HHH", 0, 1, len(blobs))
for blob in blobs:
    width, height = struct.unpack(">II", blob[16:24])
    directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(blob), offset)
    offset += len(blob)
with open(output, "wb") as ico:
    ico.write(directory + b"".join(blobs))
PY
echo "wrote $output"
