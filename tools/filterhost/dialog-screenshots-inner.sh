#!/usr/bin/env bash
# The part of dialog-screenshots.sh that runs inside the virtual display.
set -euo pipefail
root="$1"
out="$2"
build="$root/build/win32"
/usr/bin/convert logo: "$out/input.png"  # ImageMagick's built-in picture, 640 x 480

# The template's font "ＭＳ Ｐゴシック" is not on Linux; Wine shows the
# captions with Debian's IPA P Gothic in its place.
LANG=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' \
  /d 'IPAPGothic' /f >/dev/null

wine "$build/tools/filterhost/filterhost.exe" --dialog --quiet "$build/src/host/Spectravelle.8bf" \
  "$out/input.png" "$out/output.png" &
host=$!

window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^Spectravelle 1\.0\.6$' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "dialog-screenshots: the dialog did not open" >&2; kill "$host"; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT

# Dialog units to screen pixels: the client area is 143 x 155 units inside
# the frame and the caption that Wine draws itself (its default metrics).
frame=3
caption=19
unit_x() { echo $(( X + frame + $1 * (WIDTH - 2 * frame) / 143 )); }
unit_y() { echo $(( Y + frame + caption + $1 * (HEIGHT - 2 * frame - caption) / 155 )); }
click_units() {
  xdotool mousemove "$(unit_x "$1")" "$(unit_y "$2")" click 1
  sleep 1.5
}
shot() {
  xdotool mousemove 0 0
  sleep 1
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png"
}

shot dialog-opening
click_units 18 81; click_units 18 81   # "+" twice: 300%
shot dialog-zoomed-in
for _ in 1 2 3 4; do click_units 60 81; done  # "-" four times: 33%
shot dialog-zoomed-out
click_units 18 81; click_units 18 81   # back to 100%
xdotool mousemove "$(unit_x 39)" "$(unit_y 39)" mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove "$(( $(unit_x 39) + 5 * step ))" "$(( $(unit_y 39) + 3 * step ))"
  sleep 0.2
done
xdotool mouseup 1
sleep 2
shot dialog-after-drag
click_units 111 14  # OK
for _ in $(seq 100); do
  kill -0 "$host" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$host" 2>/dev/null; then
  import -window root "$out/stuck.png"
  echo "dialog-screenshots: the dialog did not end on OK" >&2
  kill "$host"
  exit 1
fi
wait "$host"
echo "dialog-screenshots: wrote $out/dialog-*.png"
