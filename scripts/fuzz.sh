#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset: clang 14, ASan and UBSan)
# and runs each for SECONDS (default 300) on its seed corpus, its
# regressions and a working corpus that grows between runs in
# build/fuzz/corpus/TARGET. A crash leaves its input in
# build/fuzz/artifacts/TARGET/ and makes this script fail; keep that input
# in tests/fuzz/regressions/TARGET/ once the fault is mended.
#
#   bash scripts/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true

bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=($(ls tests/fuzz/seeds))
fi
status=0
pids=()
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target" artifacts="build/fuzz/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts" "tests/fuzz/regressions/$target"
  # At most 4096-byte inputs, 2 GB of memory, 10 s an input; one job per target.
  "build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 \
    "$corpus" "tests/fuzz/seeds/$target" "tests/fuzz/regressions/$target" \
    > "build/fuzz/$target.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/${targets[$i]}.log" | grep -o '[0-9]*$')"
    echo "fuzz: ${targets[$i]}: ${runs:-?} inputs in ${seconds} s, no fault"
  else
    echo "fuzz: ${targets[$i]} FAILED; see build/fuzz/${targets[$i]}.log and build/fuzz/artifacts/${targets[$i]}/" >&2
    tail -n 30 "build/fuzz/${targets[$i]}.log" >&2
    status=1
  fi
done
exit $status
