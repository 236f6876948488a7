#!/usr/bin/env bash
# A batch of COUNT (default 20) photo-like RGB images of SIDE x SIDE
# (default 1024) through one filterhost process, against one process per
# image, side by side under one Wine server. After the native and win32
# builds (scripts/test.sh). Prints both times, their ratio and the cores.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
count="${1:-20}" side="${2:-1024}"
cmake --build --preset native-release --target pngsize >/dev/null
cmake --build --preset win32 --target filterhost Spectravelle >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
build/native/tools/pngsize/Release/pngsize --photo "$work/photo.png" "$side" 8
inputs=()
for i in $(seq 1 "$count"); do
  cp "$work/photo.png" "$work/photo$i.png"
  inputs+=("$work/photo$i.png")
done
export host=build/win32/tools/filterhost/filterhost.exe plugin=build/win32/src/host/Spectravelle.8bf work
scripts/with-wine bash -c '
  seconds() { date +%s.%N; }
  cmake/wine-run "$host" --quiet "$plugin" "$work/photo.png" "$work/warm.png" >/dev/null  # Wine and the disk warmed up
  start=$(seconds)
  for input in "$@"; do
    cmake/wine-run "$host" --quiet "$plugin" "$input" "${input%.png}.single.png" >/dev/null
  done
  separate=$(echo "$(seconds) - $start" | bc)
  start=$(seconds)
  cmake/wine-run "$host" --quiet "$plugin" --out-dir "$work/batch" "$@" >/dev/null
  batch=$(echo "$(seconds) - $start" | bc)
  for input in "$@"; do
    name=$(basename "${input%.png}")
    cmp -s "${input%.png}.single.png" "$work/batch/$name.spectrum.png" || { echo "batch output differs: $name" >&2; exit 1; }
  done
  echo "$# images: $separate s in separate runs, $batch s in one batch; batch/separate $(echo "scale=3; $batch / $separate" | bc)"
' measure-batch "${inputs[@]}"
echo "cores: $(nproc)"
