#!/usr/bin/env bash
# scripts/spectravelle from another directory, with relative paths: the
# spectra land where the caller meant, and are the ones filterhost makes
# when called directly. Then the conventions of command-line tools: names
# that Windows refuses, help and refusals, and Ctrl+C at the terminal (the
# whole foreground process group gets SIGINT) during the longest step.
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

# Linux names that Windows refuses: read by their short names, written with _.
cd "$work/pictures"
for name in 'q"<|?*.png' 'trailing.png ' ; do cp sample.png "$name"; done
"$launcher" 'q"<|?*.png' 'trailing.png ' --out-dir ../odd --quiet --brightness 60 > "$work/odd.log" 2>&1 ||
  fail "names Windows refuses: $(cat "$work/odd.log")"
for name in 'q_____' trailing; do
  cmp -s "$work/odd/$name.spectrum.png" "$work/direct.png" || fail "no right $name.spectrum.png: $(cat "$work/odd.log")"
done
grep -qF "$work/pictures/q\"<|?*.png -> $work/odd/q_____.spectrum.png" "$work/odd.log" || fail "the odd name is not printed as it is: $(cat "$work/odd.log")"
if grep -q $'\r' "$work/odd.log"; then fail "a CR in the output"; fi

# Help on stdout with success; filterhost's own answers passed through; a
# reason for every refusal.
"$launcher" --help > help.out 2> help.err || fail "--help failed"
grep -q -- "--brightness N" help.out && [ ! -s help.err ] || fail "--help: $(cat help.out help.err)"
"$launcher" --version | grep -q '^filterhost [0-9]' || fail "--version is not filterhost's"
"$launcher" --info | grep -q '^menu name: Spectravelle' || fail "--info is not the plug-in's"
expect_refusal() {
  local words="$1"; shift
  if "$@" > refusal.out 2>&1; then fail "$* was accepted"; fi
  grep -qF -- "$words" refusal.out || fail "$*: no reason \"$words\": $(cat refusal.out)"
}
expect_refusal "unknown option -dash.png (an image whose name starts with - goes after --" "$launcher" -dash.png
expect_refusal "no image given" "$launcher" --quiet
expect_refusal "--build wants win32, win64 or arm64" "$launcher" sample.png --build arm
expect_refusal "--dialog opens a window, and there is no display" env -u DISPLAY "$launcher" sample.png --dialog
expect_refusal "--brightness wants a whole number from 1 to 100" "$launcher" sample.png --brightness 0
expect_refusal "--rect 1,1,1,5 is empty" "$launcher" sample.png --rect 1,1,1,5
# filterhost itself, where no window can be made, refuses at once.
expect_refusal "--dialog shows the plug-in's window, and no window can be made here" \
  env -u DISPLAY timeout 60 "$source_dir/cmake/wine-run" "$filterhost" --dialog "$plugin" sample.png dialog.png
cp sample.png ./-dash.png
"$launcher" --quiet -- -dash.png > dash.log 2>&1 && [ -f ./-dash.spectrum.png ] || fail "-- -dash.png: $(cat dash.log)"

# Ctrl+C while the output is written: a large 16-bit image whose write
# takes a while. filterhost says "writing" with --verbose just before.
convert -size 4000x3000 xc: +noise Random -depth 16 "$work/big.png"
# Runs "$@" as a job of its own process group, sends SIGINT to the group as
# soon as the log says the step began, and prints the job's status.
interrupt_at() {
  local step="$1" log="$2"; shift 2
  set -m
  "$@" > "$log" 2>&1 &
  local job=$!
  set +m
  for _ in $(seq 600); do
    grep -q "$step" "$log" && break
    sleep 0.05
  done
  grep -q "$step" "$log" || fail "\"$step\" never came: $(cat "$log")"
  kill -INT -- "-$job"
  local status=0
  wait "$job" || status=$?
  echo "$status"
}
interrupt_while_writing() { interrupt_at "filterhost: writing" "$@"; }
cd "$work"
# During the plug-in's render (its continue selector follows start).
status=$(interrupt_at "filterhost: start -> 0" render-int.log "$source_dir/cmake/wine-run" "$filterhost" --verbose \
  "$plugin" big.png big-render.png)
[ "$status" = 3 ] || fail "filterhost stopped by Ctrl+C in the render exits $status, not 3: $(cat render-int.log)"
grep -q "stopped by Ctrl+C; big-render.png was not written" render-int.log || fail "no word of the stop: $(cat render-int.log)"
ls big-render.png* >/dev/null 2>&1 && fail "Ctrl+C left $(ls big-render.png*)"
status=$(interrupt_while_writing direct-int.log "$source_dir/cmake/wine-run" "$filterhost" --verbose "$plugin" big.png big-direct.png)
[ "$status" = 3 ] || fail "filterhost stopped by Ctrl+C exits $status, not 3: $(cat direct-int.log)"
grep -q "stopped by Ctrl+C; big-direct.png was not written" direct-int.log || fail "no word of the stop: $(cat direct-int.log)"
ls big-direct.png* >/dev/null 2>&1 && fail "Ctrl+C left $(ls big-direct.png*)"

# Through the wrapper with its own virtual display and wine server (on a copy
# of the prefix, so that stopping that server ends no other test's programs):
# it ends by SIGINT (128 + 2) like any interrupted program, says nothing of
# X, and leaves no file.
cp -a --reflink=auto "$WINEPREFIX" "$work/prefix"
own_display() { env -u DISPLAY -u SPECTRAVELLE_IN_WINE WINEPREFIX="$work/prefix" "$@"; }
status=$(interrupt_while_writing wrapper-int.log own_display "$launcher" big.png --verbose --output big-wrapper.png)
[ "$status" = 130 ] || fail "the wrapper stopped by Ctrl+C ends with $status, not by SIGINT: $(cat wrapper-int.log)"
grep -q "stopped by Ctrl+C" wrapper-int.log || fail "no word of the stop: $(cat wrapper-int.log)"
if grep -qi "XIO\|fatal" wrapper-int.log; then fail "the display's end was not quiet: $(cat wrapper-int.log)"; fi
ls big-wrapper.png* >/dev/null 2>&1 && fail "Ctrl+C left $(ls big-wrapper.png*)"
# A list after it goes on or stops as after any program that SIGINT ends.
after_sleep=$(interrupt_while_writing sleep-list.log bash -c 'echo filterhost: writing; sleep 20; echo after' ; cat sleep-list.log)
after_wrapper=$(interrupt_while_writing wrapper-list.log own_display bash -c \
  '"$0" big.png --verbose --output big-list.png; echo after' "$launcher"; cat wrapper-list.log)
[ "$(grep -c '^after$' <<<"$after_sleep")" = "$(grep -c '^after$' <<<"$after_wrapper")" ] ||
  fail "the list after the wrapper does not go as after sleep: $after_wrapper"
rm -rf "$work/prefix"
echo "launcher: 1 passed, 0 failed"
