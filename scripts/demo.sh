#!/usr/bin/env bash
# The first thing to run: installs what is missing, builds the plug-in and
# the host program for 32-bit Windows, and runs the plug-in under Wine on a
# synthetic sample image (gratings, a rotated square, a disc). Prints where
# the spectrum is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target Spectravelle filterhost sampleimage

build="$root/build/win32"
out="$root/build/demo"
mkdir -p "$out"
sample="${1:-}"
if [ -z "$sample" ]; then
  sample="$out/sample.png"
  scripts/with-wine cmake/wine-run "$build/tools/sampleimage/sampleimage.exe" "$sample"
fi
spectrum="$out/spectrum.png"

scripts/with-wine cmake/wine-run "$build/tools/filterhost/filterhost.exe" \
  "$build/src/host/Spectravelle.8bf" "$sample" "$spectrum"

echo
echo "Input:    $sample"
echo "Spectrum: $spectrum"
