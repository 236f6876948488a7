#!/usr/bin/env bash
# The render of each build against FFTW in one session: FFTW and the native
# build natively (render_vs_threaded_fftw), the 32-bit and (when built) the
# 64-bit DLL's code under Wine (render_timing --scaling), taking turns
# twice; each figure is the fastest of its runs, each ratio a render's time
# over FFTW's with one thread and with the same threads. After the
# native-release and win32 (and win64) builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=build/native/bench/perf/Release
results=$(mktemp)
run=$(mktemp)
trap 'rm -f "$results" "$run"' EXIT
for turn in 1 2; do
  "$native/render_vs_threaded_fftw" >"$run"
  grep -v '^RESULT' "$run"
  grep '^RESULT' "$run" >>"$results"
  for build in win32 win64; do
    timing=build/$build/bench/perf/render_timing.exe
    [ -f "$timing" ] || continue
    scripts/with-wine cmake/wine-run "$timing" --scaling >"$run"
    grep -v '^RESULT' "$run"
    grep '^RESULT' "$run" >>"$results"
  done
done
echo
echo "Fastest of each, ratio to FFTW with 1 thread and with the same threads ($(nproc) cores):"
awk '
  { name = $2; ms = $3 + 0; if (!(name in best) || ms < best[name]) best[name] = ms }
  END {
    for (name in best) {
      split(name, part, "-")
      if (part[1] == "fftw") continue
      # build-kernel-what-size-threads; FFTW: fftw-what-size-threads
      key = part[length(part) - 2] "-" part[length(part) - 1]
      one = best["fftw-" key "-1"]
      same = best["fftw-" key "-" part[length(part)]]
      if (one == "") continue
      printf "%-32s %9.1f ms  %5.2f x FFTW 1 thr", name, best[name], best[name] / one
      if (same != "") printf "  %5.2f x FFTW same threads", best[name] / same
      printf "\n"
    }
  }' "$results" | sort
