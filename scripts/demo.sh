#!/usr/bin/env bash
# The first thing to run: installs what is missing, builds the plug-in and
# the host program for 32-bit and for 64-bit Windows, and runs each plug-in
# under Wine, in the host program of its architecture, on a synthetic sample
# image (gratings, a rotated square, a disc), or on the image given. Prints
# where the spectra are; the two are the same, byte for byte.
#
#   bash scripts/demo.sh [IMAGE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The caller's path, read before the build moves to the project's folder.
sample=""
if [ $# -gt 0 ]; then sample="$(realpath -m -- "$1")"; fi
cd "$root"

bash scripts/install-deps.sh

for preset in win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target Spectravelle filterhost sampleimage
done

out="$root/build/demo"
mkdir -p "$out"
if [ -z "$sample" ]; then
  sample="$out/sample.png"
  scripts/with-wine cmake/wine-run "$root/build/win64/tools/sampleimage/sampleimage.exe" "$sample"
fi
spectrum="$out/spectrum.png"
spectrum32="$out/spectrum-32bit.png"

scripts/spectravelle "$sample" --output "$spectrum" --build win64
scripts/spectravelle "$sample" --output "$spectrum32" --build win32

echo
echo "Input:    $sample"
echo "Spectrum: $spectrum (64-bit plug-in)"
if cmp -s "$spectrum" "$spectrum32"; then
  echo "          $spectrum32 (32-bit plug-in), the same"
else
  echo "          $spectrum32 (32-bit plug-in) DIFFERS" >&2
  exit 1
fi
