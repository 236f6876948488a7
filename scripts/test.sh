#!/usr/bin/env bash
# The test command: installs what is missing, builds every build and runs
# every test, natively (the engine's and the preview's also under the thread
# sanitizer), under 32-bit and 64-bit Wine and under the emulated ARM64 Wine
# (windows on a virtual X display), then each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake --preset native >/dev/null
cmake --build --preset native-test
cmake --build --preset native-release
# The engine without its vector kernels, on the scalar steps alone.
cmake --preset native-scalar >/dev/null
cmake --build --preset native-scalar
# The engine's and the preview's tests under the thread sanitizer.
cmake --preset native-tsan >/dev/null
cmake --build --preset native-tsan
# Both Windows builds before any of their tests: each compares itself with
# the other.
cmake --preset win32 >/dev/null
cmake --build --preset win32
cmake --preset win64 >/dev/null
cmake --build --preset win64
# The ARM64 build compares itself with both.
cmake --preset arm64 >/dev/null
cmake --build --preset arm64

status=0
ctest --preset native || status=1
ctest --preset native-scalar || status=1
ctest --preset native-tsan || status=1
scripts/with-wine ctest --preset win32 || status=1
scripts/with-wine ctest --preset win64 || status=1
scripts/with-wine scripts/with-arm64-wine ctest --preset arm64 || status=1
# A few seconds of each fuzz target; scripts/fuzz.sh runs them for longer.
bash scripts/fuzz.sh "${SPECTRAVELLE_FUZZ_SECONDS:-5}" || status=1
exit $status
