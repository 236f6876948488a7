#!/usr/bin/env bash
# Screenshots of the filter dialog as filterhost --dialog shows it under Wine
# on a virtual X display: opening, zoomed in, zoomed out, after a drag. The
# mouse is driven through X (xdotool), so the dialog sees real input.
# Usage: tools/filterhost/dialog-screenshots.sh [OUTPUT_DIR]  (after the win32 build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(realpath -m "${1:-$root/build/screenshots}")"
mkdir -p "$out"
exec "$root/scripts/with-wine" bash "$root/tools/filterhost/dialog-screenshots-inner.sh" "$root" "$out"
