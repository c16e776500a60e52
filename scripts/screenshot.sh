#!/usr/bin/env bash
# Makes docs/screenshot.png: the real viewer on the sample model under Xvfb, tilted by a mouse drag
# so that the inside of the canoe shows, with the frames-per-second figure switched on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
if [ -z "${BOATVIEW_ON_XVFB:-}" ]; then
  build_tree "$root/build"
  BOATVIEW_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

cd "$root/build/model"
"$root/build/boatview" &
viewer=$!
trap 'kill $viewer 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  xdotool search --name "$root/build/boatview" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
# 240 pixels down: 30 degrees of tilt towards the viewer; then 70 units nearer.
xdotool mousemove 960 420 mousedown 1
for y in 460 500 540 580 620 660; do xdotool mousemove 960 $y; sleep 0.05; done
xdotool mouseup 1 mousemove 1919 0
for _ in $(seq 70); do xdotool key z; done
xdotool key c
sleep 1.5
mkdir -p "$root/docs"
import -window root -depth 8 -resize 1280x720 "$root/docs/screenshot.png"
xdotool key Escape
wait $viewer
echo "wrote docs/screenshot.png"
