#!/usr/bin/env bash
# The release: installs what is missing, builds the plug-in and filterhost for
# each architecture and writes them as they ship (into dist/, or the folder
# given):
#   dist/win32/   Spectravelle.8bf and filterhost.exe for 32-bit hosts
#   dist/x64/     the same for 64-bit hosts
#   dist/arm64/   the same for ARM64 hosts, where that build is set up
#   dist/README.txt, LICENSE.txt, THIRD-PARTY-NOTICES.txt
#   dist/Spectravelle-VERSION-windows.zip   all of the above, to download
#   dist/SHA256SUMS                         the archive's and each file's
# Two runs on the same commit give the same bytes (scripts/check-reproducible.sh).
#
#   bash scripts/package.sh [FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dist="$(realpath -m -- "${1:-$root/dist}")"
cd "$root"

bash scripts/install-deps.sh

# The version has one place: project() in CMakeLists.txt.
version="$(sed -n 's/^project(Spectravelle VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)"
if [ -z "$version" ]; then
  echo "package: no version in CMakeLists.txt's project()" >&2
  exit 1
fi
# Every date in the release is the commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)"
fi
export SOURCE_DATE_EPOCH

presets=(win32 win64)
if cmake --list-presets 2>/dev/null | grep -q '"arm64"'; then
  if cmake --preset arm64 >/dev/null 2>&1; then
    presets+=(arm64)
  else
    echo "package: the arm64 preset does not configure here; the release holds no arm64 folder" >&2
  fi
fi

rm -rf "$dist"
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target spectravelle_release
  cmake --install "build/$preset" --prefix "$dist" --component plugin --strip >/dev/null
done

archive="Spectravelle-$version-windows.zip"
/usr/bin/python3 packaging/make_archive.py "$dist" "$dist/$archive"
(
  cd "$dist"
  find . -type f ! -name 'SHA256SUMS*' ! -name "$archive" | sed 's|^\./||' | LC_ALL=C sort |
    xargs sha256sum >SHA256SUMS.files
  { sha256sum "$archive"; cat SHA256SUMS.files; } >SHA256SUMS
  rm SHA256SUMS.files
)

echo
echo "Release $version in $dist:"
(cd "$dist" && find . -type f | LC_ALL=C sort | sed 's|^\./|  |')
echo
echo "$(head -n 1 "$dist/SHA256SUMS")"
