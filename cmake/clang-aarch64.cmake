# ARM64 Windows through Debian's clang 16 over a mingw-w64 sysroot that
# scripts/arm64-toolchain.sh builds from Debian's source packages into its
# cache. Tests run under Debian's arm64 Wine, itself run by qemu.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(SPECTRAVELLE_ARM64_CACHE "$ENV{SPECTRAVELLE_CACHE}")
if(NOT SPECTRAVELLE_ARM64_CACHE)
  set(SPECTRAVELLE_ARM64_CACHE /var/cache/spectravelle)
endif()
set(arm64_toolchain ${SPECTRAVELLE_ARM64_CACHE}/arm64/toolchain)
if(NOT EXISTS ${arm64_toolchain}/.complete)
  message(FATAL_ERROR "no ARM64 toolchain in ${arm64_toolchain}: run scripts/install-deps.sh")
endif()

set(CMAKE_C_COMPILER ${arm64_toolchain}/bin/aarch64-w64-mingw32-clang)
set(CMAKE_CXX_COMPILER ${arm64_toolchain}/bin/aarch64-w64-mingw32-clang++)
set(CMAKE_RC_COMPILER ${arm64_toolchain}/bin/aarch64-w64-mingw32-windres)
set(CMAKE_AR ${arm64_toolchain}/bin/aarch64-w64-mingw32-ar)
set(CMAKE_RANLIB ${arm64_toolchain}/bin/aarch64-w64-mingw32-ranlib)
set(CMAKE_STRIP ${arm64_toolchain}/bin/aarch64-w64-mingw32-strip)
set(CMAKE_OBJDUMP ${arm64_toolchain}/bin/aarch64-w64-mingw32-objdump)

set(CMAKE_FIND_ROOT_PATH ${arm64_toolchain}/sysroot)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The C++ library (libc++, static) serves the test programs; printf and its
# kin come from mingw-w64's own formatting, as in the x86 builds' tests.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-arm64-run)
