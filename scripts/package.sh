#!/usr/bin/env bash
# The release: installs what is missing, builds the plug-ins and writes
# them as they ship (into dist/, or the folder given):
#   dist/win32/Spectravelle.8bf   for 32-bit hosts
#   dist/x64/Spectravelle.8bf     for 64-bit hosts
#   dist/arm64/Spectravelle.8bf   for ARM64 hosts (Windows on ARM)
#   dist/README.txt               which file is for which host, and where
#                                 hosts look for plug-ins
#
#   bash scripts/package.sh [FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dist="$(realpath -m -- "${1:-$root/dist}")"
cd "$root"

bash scripts/install-deps.sh

rm -rf "$dist"
for preset in win32 win64 arm64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target Spectravelle
  cmake --install "build/$preset" --prefix "$dist" --component plugin --strip >/dev/null
done

echo
echo "Release in $dist:"
(cd "$dist" && find . -type f | sort | sed 's|^\./|  |')
