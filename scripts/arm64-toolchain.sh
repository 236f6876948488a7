#!/usr/bin/env bash
# Builds, once, what the ARM64 Windows build and its tests need and Debian
# packages for no other architecture:
#   - a cross toolchain for aarch64-w64-mingw32: Debian's clang-16 and lld-16
#     over a sysroot of mingw-w64's headers and CRT, compiler-rt's builtins,
#     libc++ (for the test programs) and zlib (for filterhost), each built from
#     Debian's source package;
#   - an emulated ARM64 Windows: Debian's arm64 Wine unpacked into a sysroot
#     that qemu-user-static runs.
# Everything lands in a cache (SPECTRAVELLE_CACHE, /var/cache/spectravelle by
# default) in folders named after the source and binary package versions, so
# later runs reuse it. The system's apt configuration and package database
# stay untouched: apt reads a private source list, lists and status file.
#
# Usage: arm64-toolchain.sh          build what is missing (quick when built)
#        arm64-toolchain.sh --check  exit 0 if the cache is complete
set -euo pipefail

cache="${SPECTRAVELLE_CACHE:-/var/cache/spectravelle}/arm64"
complete() { [ -f "$cache/toolchain/.complete" ] && [ -f "$cache/wine/.complete" ]; }

if complete; then
  exit 0
fi
if [ "${1:-}" = "--check" ]; then
  exit 1
fi

jobs="$(nproc)"
triple=aarch64-w64-mingw32
mirror="${SPECTRAVELLE_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
log() { echo "arm64-toolchain: $*" >&2; }

# --- A private apt: its own sources, lists, cache and an empty status file.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts" "$cache/downloads"
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] $mirror bookworm main
deb [arch=arm64 signed-by=$keyring] $mirror bookworm main
deb [arch=arm64 signed-by=$keyring] $mirror bookworm-updates main
EOF
: >"$apt_dir/status"
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::Etc::Preferences=$apt_dir/preferences"
  -o "Dir::Etc::PreferencesParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::State::status=$apt_dir/status"
  -o "Dir::Cache=$apt_dir"
  -o "Dir::Cache::archives=$apt_dir/archives"
  -o "Dir::Cache::pkgcache=$apt_dir/pkgcache.bin"
  -o "Dir::Cache::srcpkgcache=$apt_dir/srcpkgcache.bin"
  -o "APT::Architecture=arm64"
  -o "APT::Architectures::=arm64"
  -o "APT::Sandbox::User=root"
  -o "Debug::NoLocking=true"
)
papt() { apt-get -qq "${apt_opts[@]}" "$@"; }
log "reading Debian's package lists (private)"
papt update

src_version() { apt-cache "${apt_opts[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n1; }
bin_version() { apt-cache "${apt_opts[@]}" show "$1" | sed -n 's/^Version: //p' | sort -V | tail -n1; }

# Downloads a source package into the cache. apt checks the .dsc and the
# tarballs against the signed index; the tarballs are checked again against
# the .dsc's own checksums before anything is unpacked.
fetch_source() {
  local name="$1" version="$2" dir="$cache/downloads/$1_$2"
  if [ ! -f "$dir/.verified" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && papt source --download-only "$name=$version")
    local dsc
    dsc="$(ls "$dir"/*.dsc)"
    (cd "$dir" && awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on && NF==3 {print $1 "  " $3}' "$dsc" |
      sha256sum --quiet -c -)
    touch "$dir/.verified"
  fi
  echo "$dir"
}

mingw_v="$(src_version mingw-w64)"
llvm_v="$(src_version llvm-toolchain-16)"
zlib_v="$(src_version zlib)"
wine_v="$(bin_version wine64)"
for v in mingw_v llvm_v zlib_v wine_v; do
  [ -n "${!v}" ] || { log "no version of ${v%_v} in Debian's lists"; exit 1; }
done
key() { echo "$1" | tr ':~' '_-'; }
toolchain="$cache/toolchain-mingw-w64_$(key "$mingw_v")-llvm_$(key "$llvm_v")-zlib_$(key "$zlib_v")"
wine="$cache/wine_$(key "$wine_v")"
log "mingw-w64 $mingw_v, llvm-toolchain-16 $llvm_v, zlib $zlib_v, wine64 $wine_v (arm64)"

# --- The toolchain.
build_toolchain() {
  local out="$1" work="$1.work"
  rm -rf "$out" "$work"
  mkdir -p "$work" "$out/bin" "$out/sysroot" "$out/resource"
  local sysroot="$out/sysroot" resource="$out/resource"

  # clang's own headers (arm_neon.h, stddef.h, ...) beside the builtins built below.
  cp -r "$(clang-16 -print-resource-dir)/include" "$resource/include"

  local flags="--target=$triple --sysroot=$sysroot -resource-dir=$resource -rtlib=compiler-rt -unwindlib=libunwind --ld-path=$(command -v ld.lld-16) -Wno-unused-command-line-argument"
  cat >"$out/bin/$triple-clang" <<EOF
#!/bin/sh
exec $(command -v clang-16) $flags "\$@"
EOF
  cat >"$out/bin/$triple-clang++" <<EOF
#!/bin/sh
exec $(command -v clang++-16) $flags -stdlib=libc++ "\$@"
EOF
  # Resources: GNU windres, the x86 builds' own resource compiler (so that
  # every resource byte is theirs), preprocessing for ARM64, writes a .res
  # file, which llvm-cvtres turns into an ARM64 object. llvm-windres alone
  # does not read every statement of the dialog templates.
  cat >"$out/bin/$triple-windres" <<'EOF'
#!/bin/bash
set -euo pipefail
args=() out=""
while [ $# -gt 0 ]; do
  case "$1" in
    -o) out="$2"; shift 2 ;;
    -O) shift 2 ;;
    --output-format=*) shift ;;
    *) args+=("$1"); shift ;;
  esac
done
[ -n "$out" ] || { echo "$0: no -o" >&2; exit 2; }
res="$out.res"
x86_64-w64-mingw32-windres -U __x86_64__ -U __x86_64 -U __amd64__ -U __amd64 -U _M_X64 -U _M_AMD64 \
  -D __aarch64__=1 -D _M_ARM64=1 -D _ARM64_=1 "${args[@]}" --output-format=res -o "$res"
llvm-cvtres-16 -machine:arm64 -out:"$out" "$res" >/dev/null
rm -f "$res"
EOF
  for tool in ar ranlib dlltool strip objdump readobj nm; do
    ln -s "$(command -v llvm-$tool-16)" "$out/bin/$triple-$tool"
  done
  chmod +x "$out/bin/"*
  local cc="$out/bin/$triple-clang" cxx="$out/bin/$triple-clang++"

  # mingw-w64: headers, then the CRT with import libraries for msvcrt.dll
  # (the default, as in the x86 builds) and for the UCRT.
  local src
  src="$(fetch_source mingw-w64 "$mingw_v")"
  (cd "$work" && dpkg-source -x "$(ls "$src"/*.dsc)" mingw-w64 >/dev/null)
  log "mingw-w64 headers"
  mkdir -p "$work/headers"
  (cd "$work/headers" && "$work/mingw-w64/mingw-w64-headers/configure" -q --host=$triple \
     --prefix="$sysroot" --with-default-msvcrt=msvcrt --with-default-win32-winnt=0x0A00 >/dev/null &&
   make -s install >/dev/null)
  log "mingw-w64 CRT"
  mkdir -p "$work/crt"
  (cd "$work/crt" && "$work/mingw-w64/mingw-w64-crt/configure" -q --host=$triple --prefix="$sysroot" \
     --enable-libarm64 --disable-lib32 --disable-lib64 --with-default-msvcrt=msvcrt \
     CC="$cc" AR="$out/bin/$triple-ar" RANLIB="$out/bin/$triple-ranlib" DLLTOOL="$out/bin/$triple-dlltool" >/dev/null &&
   make -s -j"$jobs" >/dev/null 2>&1 && make -s install >/dev/null)

  # compiler-rt's builtins (the CRT calls __chkstk) and libc++, from LLVM's
  # source tarball: only the folders these need are unpacked.
  src="$(fetch_source llvm-toolchain-16 "$llvm_v")"
  local orig
  orig="$(ls "$src"/llvm-toolchain-16_*.orig.tar.* | head -n1)"
  log "unpacking compiler-rt, libc++ and libc++abi from $(basename "$orig")"
  mkdir -p "$work/llvm"
  tar -xf "$orig" -C "$work/llvm" --strip-components=1 --wildcards \
    '*/compiler-rt/*' '*/libcxx/*' '*/libcxxabi/*' '*/runtimes/*' '*/cmake/*' \
    '*/llvm/utils/llvm-lit/*' '*/third-party/*' '*/libunwind/*'
  rm -rf "$work/llvm/compiler-rt/test" "$work/llvm/libcxx/test"

  local cmake_common=(
    -G Ninja -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=aarch64
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_ASM_COMPILER="$cc"
    -DCMAKE_C_COMPILER_TARGET=$triple -DCMAKE_CXX_COMPILER_TARGET=$triple -DCMAKE_ASM_COMPILER_TARGET=$triple
    -DCMAKE_AR="$out/bin/$triple-ar" -DCMAKE_RANLIB="$out/bin/$triple-ranlib"
    -DCMAKE_C_COMPILER_WORKS=1 -DCMAKE_CXX_COMPILER_WORKS=1 -DCMAKE_BUILD_TYPE=Release
  )
  log "compiler-rt builtins"
  cmake -S "$work/llvm/compiler-rt/lib/builtins" -B "$work/builtins" "${cmake_common[@]}" \
    -DCOMPILER_RT_DEFAULT_TARGET_ONLY=TRUE -DCOMPILER_RT_OS_DIR=windows \
    -DCMAKE_INSTALL_PREFIX="$resource" >/dev/null
  cmake --build "$work/builtins" -j"$jobs" >/dev/null
  cmake --install "$work/builtins" >/dev/null

  # libc++ for the Windows test programs, GoogleTest and filterhost: static,
  # Win32 threads, exceptions through libunwind (the plug-in itself links
  # none of it).
  log "libunwind, libc++abi and libc++"
  cmake -S "$work/llvm/runtimes" -B "$work/libcxx" "${cmake_common[@]}" \
    -DLLVM_ENABLE_RUNTIMES="libunwind;libcxxabi;libcxx" -DCMAKE_INSTALL_PREFIX="$sysroot" \
    -DLIBCXX_ENABLE_SHARED=OFF -DLIBCXXABI_ENABLE_SHARED=OFF -DLIBUNWIND_ENABLE_SHARED=OFF \
    -DLIBUNWIND_USE_COMPILER_RT=ON -DLIBUNWIND_INCLUDE_TESTS=OFF \
    -DLIBCXX_HAS_WIN32_THREAD_API=ON -DLIBCXXABI_HAS_WIN32_THREAD_API=ON \
    -DLIBCXX_CXX_ABI=libcxxabi -DLIBCXX_ENABLE_STATIC_ABI_LIBRARY=ON \
    -DLIBCXX_USE_COMPILER_RT=ON -DLIBCXXABI_USE_COMPILER_RT=ON -DLIBCXXABI_USE_LLVM_UNWINDER=ON \
    -DLIBCXX_INCLUDE_TESTS=OFF -DLIBCXXABI_INCLUDE_TESTS=OFF -DLIBCXX_INCLUDE_BENCHMARKS=OFF \
    -DLIBCXX_ENABLE_ABI_LINKER_SCRIPT=OFF -DLLVM_INCLUDE_TESTS=OFF -DLLVM_INCLUDE_DOCS=OFF \
    -DLIBCXX_ENABLE_LOCALIZATION=ON -DLIBCXX_ENABLE_FILESYSTEM=OFF \
    -DCMAKE_CXX_FLAGS="-D_WIN32_WINNT=0x0A00" >/dev/null
  cmake --build "$work/libcxx" -j"$jobs" >/dev/null
  cmake --install "$work/libcxx" >/dev/null

  # zlib: Debian packages it for the x86 mingw targets only.
  src="$(fetch_source zlib "$zlib_v")"
  (cd "$work" && dpkg-source -x "$(ls "$src"/*.dsc)" zlib >/dev/null)
  log "zlib"
  local objs=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    "$cc" -O2 -w -c "$work/zlib/$f.c" -o "$work/zlib/$f.o"
    objs+=("$work/zlib/$f.o")
  done
  "$out/bin/$triple-ar" rcs "$sysroot/lib/libz.a" "${objs[@]}"
  cp "$work/zlib/zlib.h" "$work/zlib/zconf.h" "$sysroot/include/"

  printf 'mingw-w64 %s\nllvm-toolchain-16 %s\nzlib %s\n' "$mingw_v" "$llvm_v" "$zlib_v" >"$out/VERSIONS"
  rm -rf "$work"
  touch "$out/.complete"
}

# --- Debian's arm64 Wine, unpacked beside the system's own.
build_wine() {
  local out="$1"
  rm -rf "$out" "$out.debs"
  mkdir -p "$out/sysroot" "$out/bin" "$out.debs"
  log "downloading wine64 $wine_v (arm64) and what it depends on"
  papt install --download-only -y --no-install-recommends \
    -o "Dir::Cache::archives=$out.debs" "wine64=$wine_v" >/dev/null
  log "unpacking $(ls "$out.debs"/*.deb | wc -l) packages"
  for deb in "$out.debs"/*.deb; do
    dpkg-deb -x "$deb" "$out/sysroot"
  done
  local sys="$out/sysroot" qemu
  qemu="$(command -v qemu-aarch64-static)"
  # The ARM64 programs find their loader and libraries in the sysroot by
  # their own paths, not through qemu's -L, which would show the sysroot to
  # Wine in the place of / and hide the Z: drive's root from it.
  local ldso="$sys/lib/aarch64-linux-gnu/ld-linux-aarch64.so.1"
  local libs="$sys/lib/aarch64-linux-gnu:$sys/usr/lib/aarch64-linux-gnu"
  local lib="$sys/usr/lib/wine"
  patchelf --set-interpreter "$ldso" "$lib/wine64"
  patchelf --set-interpreter "$ldso" "$lib/wineserver64"
  # Wine starts its server, and executes its loader again through a
  # preloader, by their paths beside the loader; both are ARM64 programs, so
  # they are run through qemu (Debian's arm64 package has no preloader: the
  # one here runs the loader it is given). Debian's own wineserver is a
  # script for a native system.
  cat >"$lib/wine64-preloader" <<EOF
#!/bin/sh
LD_LIBRARY_PATH=$libs exec $qemu "\$@"
EOF
  rm -f "$lib/wineserver"
  cat >"$lib/wineserver" <<EOF
#!/bin/sh
LD_LIBRARY_PATH=$libs exec $qemu $lib/wineserver64 "\$@"
EOF
  cat >"$out/bin/wine" <<EOF
#!/bin/sh
LD_LIBRARY_PATH=$libs exec $qemu $lib/wine64 "\$@"
EOF
  cp "$lib/wineserver" "$out/bin/wineserver"
  chmod +x "$lib/wine64-preloader" "$lib/wineserver" "$out/bin/wine" "$out/bin/wineserver"
  echo "wine64 $wine_v arm64" >"$out/VERSIONS"
  log "the packages came to $(du -sm "$out.debs" | cut -f1) MB"
  rm -rf "$out.debs"
  touch "$out/.complete"
}

start=$SECONDS
[ -f "$toolchain/.complete" ] || build_toolchain "$toolchain"
ln -sfn "$(basename "$toolchain")" "$cache/toolchain"
[ -f "$wine/.complete" ] || build_wine "$wine"
ln -sfn "$(basename "$wine")" "$cache/wine"
# The sources and lists served their purpose; a later version gets its own.
log "sources and package lists came to $(du -scm "$cache/downloads" "$apt_dir/lists" | tail -n1 | cut -f1) MB"
rm -rf "$cache/downloads" "$apt_dir/lists" "$apt_dir"/*.bin
log "ready in $cache ($((SECONDS - start)) s)"
