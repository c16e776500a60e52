#!/usr/bin/env bash
# Frames per second of the viewer on the sample model, full screen at 1920x1080 on a virtual X
# screen, beside those of a bare window that only clears and swaps. Frames are counted by the frame
# probe preloaded into each program.
#   bench/frame_rate.sh [SECONDS] [BUILD FOLDER]
set -euo pipefail
if [ -z "${BOATVIEW_ON_XVFB:-}" ]; then
  BOATVIEW_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
seconds=${1:-10}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${2:-$root/build}" && pwd)
probe=$build/tests/libframe_probe.so
for f in "$build/boatview" "$build/bench/bare_window" "$probe" "$build/model/fininhull.shad"; do
  [ -e "$f" ] || { echo "missing $f: build first (scripts/test.sh or cmake --build build)" >&2; exit 1; }
done

# measure PROGRAM: prints frames per second over the given seconds, after a second to settle.
measure() {
  local program=$1 counter
  counter=$(mktemp)
  (cd "$build/model" && BOATVIEW_PROBE_FILE=$counter LD_PRELOAD=$probe exec "$program") >/dev/null 2>&1 &
  local pid=$!
  sleep 1
  local start_frames start_time end_frames end_time
  start_frames=$(cat "$counter" 2>/dev/null || echo 0)
  start_time=$(date +%s.%N)
  sleep "$seconds"
  end_frames=$(cat "$counter")
  end_time=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$counter"
  awk -v f="$end_frames" -v g="$start_frames" -v t="$end_time" -v u="$start_time" 'BEGIN { print (f - g) / (t - u) }' 
}

viewer=$(measure "$build/boatview")
bare=$(measure "$build/bench/bare_window")
printf "viewer on the sample model: %6.1f frames/s\n" "$viewer"
printf "bare clear-and-swap window: %6.1f frames/s\n" "$bare"
printf "viewer / bare:              %6.3f\n" "$(awk -v a="$viewer" -v b="$bare" 'BEGIN { print a / b }')"
