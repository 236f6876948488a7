#!/usr/bin/env bash
# scripts/spectravelle from another directory, with relative paths: the
# spectra land where the caller meant, and are the ones filterhost makes
# when called directly.
# Usage: FilterHostLauncherTest.sh SOURCE_DIR SAMPLEIMAGE.exe FILTERHOST.exe PLUGIN.8bf
set -euo pipefail
source_dir="$1" sampleimage="$2" filterhost="$3" plugin="$4"
launcher="$source_dir/scripts/spectravelle"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/pictures" "$work/elsewhere"
cd "$work/pictures"
"$source_dir/cmake/wine-run" "$sampleimage" sample.png >/dev/null
cp sample.png "second image.png"

cd "$work/elsewhere"
"$launcher" ../pictures/sample.png "../pictures/second image.png" --out-dir ../spectra --brightness 60 --quiet \
  > batch.log 2>&1 || fail "the batch failed: $(cat batch.log)"
for name in sample "second image"; do
  [ -f "$work/spectra/$name.spectrum.png" ] || fail "no ../spectra/$name.spectrum.png: $(cat batch.log)"
done
"$launcher" ../pictures/sample.png --output single.png --quiet --brightness 60 > single.log 2>&1 ||
  fail "the single run failed: $(cat single.log)"
[ -f single.png ] || fail "no single.png in the caller's directory"
"$launcher" ../pictures/sample.png --quiet > here.log 2>&1 || fail "the run without --out-dir failed: $(cat here.log)"
[ -f sample.spectrum.png ] || fail "no sample.spectrum.png in the caller's directory"

"$source_dir/cmake/wine-run" "$filterhost" --quiet --brightness 60 "$plugin" "$work/pictures/sample.png" \
  "$work/direct.png" >/dev/null
cmp -s "$work/direct.png" single.png || fail "the launcher's spectrum differs from filterhost's"
cmp -s "$work/direct.png" "$work/spectra/sample.spectrum.png" || fail "the batch's spectrum differs from filterhost's"

if "$launcher" ../pictures/missing.png --quiet > missing.log 2>&1; then fail "a missing image was accepted"; fi
grep -q "cannot open $work/pictures/missing.png" missing.log || fail "the missing image is not named: $(cat missing.log)"
echo "launcher: 1 passed, 0 failed"
