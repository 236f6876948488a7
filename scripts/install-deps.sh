#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, as root.
# Quick when everything is already there: it asks apt only for what is missing.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev libfftw3-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libstb-dev zlib1g-dev libz-mingw-w64-dev
  clang-14 libclang-rt-14-dev
  wine wine32:i386 wine64
  xvfb xauth imagemagick fonts-ipafont-gothic xdotool
  python3-pil
  clang-16 lld-16 llvm-16 dpkg-dev qemu-user-static patchelf
)

need_i386=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_i386=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -ne 0 ] || [ "$need_i386" -ne 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages: ${missing[*]}; run this as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if [ "$need_i386" -eq 1 ]; then
    dpkg --add-architecture i386
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The ARM64 toolchain and the emulated ARM64 Wine, which Debian packages for
# no x86 host: built once from Debian's packages into a cache (a minute or
# two the first time, nothing after).
if ! bash "$(dirname "$0")/arm64-toolchain.sh" --check; then
  if [ "$(id -u)" -ne 0 ] && [ -z "${SPECTRAVELLE_CACHE:-}" ]; then
    echo "install-deps: no ARM64 toolchain in /var/cache/spectravelle; run this as root, or set SPECTRAVELLE_CACHE to a folder of yours" >&2
    exit 1
  fi
  bash "$(dirname "$0")/arm64-toolchain.sh"
fi
