#!/usr/bin/env bash
# Runs the real viewer under valgrind's memcheck on the sample model until the frame probe has
# counted FRAMES frames (default 200), then quits it with Escape. Fails on any error that the
# suppressions for Mesa, LLVM and X (tests/sanitizers/valgrind.supp) do not cover, or on a status
# other than 0. The screen is small, since memcheck runs every pixel of Mesa's software renderer.
#   tests/reliability/valgrind.sh [FRAMES] [BUILD FOLDER] [MODEL FOLDER]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
frames=${1:-200}
build=$(cd "${2:-$root/build}" && pwd)
model=$(cd "${3:-$build/model}" && pwd)

if [ "${VALGRIND_SESSION:-}" != inside ]; then
  cmake --build "$build" -j "$(nproc)" --target boatview frame_probe >/dev/null
  VALGRIND_SESSION=inside exec xvfb-run -a -s "-screen 0 640x480x24" "$0" "$frames" "$build" "$model"
fi

work="$build/valgrind-work"
rm -rf "$work"
mkdir -p "$work"
cp "$model"/*.shad "$model"/*.bmp "$work"/
cd "$work"
start=$(date +%s)
# Mesa's renderer writes its shaders as machine code at run time, which memcheck has to notice.
LD_PRELOAD="$build/tests/libframe_probe.so" BOATVIEW_PROBE_FILE="$work/frames.txt" \
  valgrind --tool=memcheck --smc-check=all-non-file --error-exitcode=99 --track-origins=yes \
  --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite --keep-debuginfo=yes \
  --suppressions="$root/tests/sanitizers/valgrind.supp" --gen-suppressions=all --num-callers=30 \
  --log-file="$work/memcheck.txt" "$build/boatview" >"$work/stdout.txt" 2>"$work/stderr.txt" &
viewer=$!

drawn() { cat "$work/frames.txt" 2>/dev/null || echo 0; }
# Bounded, for a viewer that stops drawing: a frame takes well under this under memcheck.
limit=$(( frames * 10 + 300 ))
while [ "$(drawn)" -lt "$frames" ]; do
  if ! kill -0 "$viewer" 2>/dev/null; then
    echo "valgrind: the viewer ended after $(drawn) frames" >&2
    tail -n 40 "$work/memcheck.txt" >&2
    exit 1
  fi
  if [ $(( $(date +%s) - start )) -gt "$limit" ]; then
    echo "valgrind: only $(drawn) frames in $limit s" >&2
    kill "$viewer"
    exit 1
  fi
  sleep 0.5
done
window=$(xdotool search --name "^$build/boatview\$" | head -n 1)
xdotool windowfocus --sync "$window" key Escape
status=0
wait "$viewer" || status=$?
echo "valgrind: $(drawn) frames in $(( $(date +%s) - start )) s; viewer status $status"
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost" "$work/memcheck.txt" | sed 's/^==[0-9]*== */valgrind: /'
if [ "$status" -ne 0 ]; then
  echo "valgrind: errors or a failed exit; see $work/memcheck.txt" >&2
  exit 1
fi
