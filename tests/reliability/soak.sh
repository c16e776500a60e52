#!/usr/bin/env bash
# Soaks the real viewer on the sample model under Xvfb: FRAMES frames (default 20000) of random
# drags, keys and resizes, then Escape; fails unless it ends with status 0 and, in a run long enough
# for the renderer to settle, its resident memory flat. Needs a built tree (default build/); further
# arguments go to the soak program.
#   tests/reliability/soak.sh [FRAMES] [BUILD FOLDER] [--tiny | --model DIR] [--seed S]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
frames=${1:-20000}
build=${2:-$root/build}
shift $(( $# < 2 ? $# : 2 ))
cmake --build "$build" -j "$(nproc)" --target soak boatview frame_probe >/dev/null
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/reliability/soak" --frames "$frames" "$@"
