#!/usr/bin/env bash
# Builds boatview and runs every test on a virtual X screen, the size of an ordinary desktop.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
build_tree "$root/build"
cd "$root/build"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j 4
