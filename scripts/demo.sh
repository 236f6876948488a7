#!/usr/bin/env bash
# The first thing to run: installs what is missing, builds the plug-in and
# the host program for 32-bit Windows, and runs the plug-in under Wine on a
# synthetic sample image (gratings, a rotated square, a disc), or on the
# image given. Prints where the spectrum is.
#
#   bash scripts/demo.sh [IMAGE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The caller's path, read before the build moves to the project's folder.
sample=""
if [ $# -gt 0 ]; then sample="$(realpath -m -- "$1")"; fi
cd "$root"

bash scripts/install-deps.sh

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target Spectravelle filterhost sampleimage

out="$root/build/demo"
mkdir -p "$out"
if [ -z "$sample" ]; then
  sample="$out/sample.png"
  scripts/with-wine cmake/wine-run "$root/build/win32/tools/sampleimage/sampleimage.exe" "$sample"
fi
spectrum="$out/spectrum.png"

scripts/spectravelle "$sample" --output "$spectrum"

echo
echo "Input:    $sample"
echo "Spectrum: $spectrum"
