#!/usr/bin/env bash
# The PNG sizes filterhost writes, against its former writer and against
# Pillow (optimize=True) and ImageMagick writing the same pixels: the
# sample's spectrum, a photo's spectrum, and a 16-bit photo and its
# spectrum. After the native and win32 builds (scripts/test.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --build --preset native-release --target pngsize >/dev/null
cmake --build --preset win32 --target filterhost sampleimage Spectravelle >/dev/null
pngsize=build/native/tools/pngsize/Release/pngsize
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

scripts/with-wine bash -c "
  cmake/wine-run build/win32/tools/sampleimage/sampleimage.exe '$out/sample.png'
  '$pngsize' --photo '$out/photo.png' 1024 8 && '$pngsize' --photo '$out/photo16.png' 1024 16
  for image in sample photo photo16; do
    cmake/wine-run build/win32/tools/filterhost/filterhost.exe --quiet build/win32/src/host/Spectravelle.8bf \
      \"$out/\$image.png\" \"$out/\$image-spectrum.png\" >/dev/null
  done" >/dev/null

files=("$out/sample-spectrum.png" "$out/photo-spectrum.png" "$out/photo16.png" "$out/photo16-spectrum.png")
"$pngsize" "${files[@]}" | sed "s|$out/||" > "$out/sizes.txt"
/usr/bin/python3 - "$out" "${files[@]}" <<'PY'
import io, os, subprocess, sys
from PIL import Image
out, files = sys.argv[1], sys.argv[2:]
sizes = {}
for line in open(os.path.join(out, "sizes.txt")).read().splitlines()[1:]:
    name, ours, former, stb = line.split()
    sizes[name] = (int(ours), int(former), int(stb))
print("%-22s %10s %10s %10s %10s %8s %8s %8s %9s" % ("image", "filterhost", "former", "Pillow", "ImageMagk",
      "former/P", "ours/P", "ours/IM", "former/IM"))
for path in files:
    name = os.path.basename(path)
    ours, former, _ = sizes[name]
    image = Image.open(path)
    # Pillow keeps no 16-bit RGB: it would compare 8-bit samples with ours.
    sixteen_rgb = image.mode == "RGB" and open(path, "rb").read(25)[24] == 16
    buffer = io.BytesIO()
    image.save(buffer, "PNG", optimize=True)
    pillow = None if sixteen_rgb else len(buffer.getvalue())
    magick = os.path.join(out, "magick-" + name)
    subprocess.run(["convert", path, magick], check=True)
    im = os.path.getsize(magick)
    if pillow is None:
        print("%-22s %10d %10d %10s %10d %8s %8s %8.3f %8.3f" % (name, ours, former, "n/a", im, "", "", ours / im,
              former / im))
    else:
        print("%-22s %10d %10d %10d %10d %8.3f %8.3f %8.3f %8.3f" % (name, ours, former, pillow, im, former / pillow,
              ours / pillow, ours / im, former / im))
PY
