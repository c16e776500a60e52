#!/usr/bin/env bash
# Makes docs/screenshot.png: the real viewer on the sample model under Xvfb, tilted by a mouse drag
# so that the inside of the canoe shows, with the frames-per-second figure switched on.
#
# Every step waits for what it needs (the window, full-screen size, frames drawn after the input)
# rather than for a fixed time: a new machine's first run is slow, with Mesa's caches cold.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
if [ -z "${BOATVIEW_ON_XVFB:-}" ]; then
  build_tree "$root/build"
  BOATVIEW_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

deadline=60
work=$(mktemp -d)
cd "$root/build/model"
# The frame probe counts the viewer's frames into a file, so that the script can wait for them.
LD_PRELOAD="$root/build/tests/libframe_probe.so" BOATVIEW_PROBE_FILE="$work/frames.txt" "$root/build/boatview" &
viewer=$!
trap 'kill $viewer 2>/dev/null || true; rm -rf "$work"' EXIT

frames() { cat "$work/frames.txt" 2>/dev/null || echo 0; }
window() { xdotool search --name "^$root/build/boatview\$" 2>/dev/null | head -n 1; }
geometry() { xdotool getwindowgeometry "$(window)" 2>/dev/null | tr -s ' \n' ' '; }

# wait_for WHAT COMMAND...: runs COMMAND until it succeeds; fails, saying WHAT and what it last saw,
# when the deadline passes or the viewer ends first.
wait_for() {
  local what=$1
  shift
  local end=$(( $(date +%s) + deadline ))
  until "$@"; do
    if ! kill -0 "$viewer" 2>/dev/null; then
      echo "screenshot.sh: the viewer ended while waiting for $what" >&2
      exit 1
    fi
    if [ "$(date +%s)" -ge "$end" ]; then
      echo "screenshot.sh: no $what within $deadline s; frames drawn: $(frames); window: $(geometry)" >&2
      exit 1
    fi
    sleep 0.05
  done
}
has_window() { [ -n "$(window)" ]; }
full_screen() { xdotool getwindowgeometry "$(window)" 2>/dev/null | grep -q "Geometry: $(xdotool getdisplaygeometry | tr ' ' x)"; }
drawn_since() { [ "$(frames)" -ge $(( $1 + $2 )) ]; }
# The first frame after input may have started before the viewer read it; four frames later the
# view shows it.
settle() { local from; from=$(frames); wait_for "frames after the input" drawn_since "$from" 4; }

wait_for "viewer window" has_window
wait_for "full-screen window" full_screen
wait_for "first frames" drawn_since 0 5

# Each xdotool run ends once the X server has taken its events. 240 pixels down: 30 degrees of tilt
# towards the viewer; then 70 units nearer.
xdotool mousemove 960 420 mousedown 1
for y in 460 500 540 580 620 660; do xdotool mousemove 960 $y; done
xdotool mouseup 1 mousemove 1919 0
for _ in $(seq 70); do xdotool key z; done
settle
xdotool key c
# The figure counts the frames of each second, so it means something once a whole second has
# passed since it was switched on.
switched_on=$(date +%s%N)
second_passed() { [ $(( $(date +%s%N) - switched_on )) -ge 1100000000 ]; }
wait_for "second of the figure" second_passed
settle

mkdir -p "$root/docs"
import -window root -depth 8 -resize 1280x720 "$root/docs/screenshot.png"
xdotool key Escape
wait $viewer
trap 'rm -rf "$work"' EXIT
lit=$(convert "$root/docs/screenshot.png" -colorspace Gray -threshold 5% -format "%[fx:mean]" info:)
if awk -v lit="$lit" 'BEGIN { exit !(lit < 0.01) }'; then
  echo "screenshot.sh: docs/screenshot.png is all but black (lit fraction $lit)" >&2
  exit 1
fi
echo "wrote docs/screenshot.png"
