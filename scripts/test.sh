#!/usr/bin/env bash
# Builds boatview and runs every test on a virtual X screen, the size of an ordinary desktop.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# Here a warning is an error, so that a new one is fixed before it lands.
tests=(-DBOATVIEW_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
build_tree "$root/build" "${tests[@]}"
cd "$root/build"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j 4

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer. Every test runs through
# the launcher that sets the sanitizers' options and Mesa's leak suppressions.
build_tree "$root/build-asan" "${tests[@]}" -DBOATVIEW_SANITIZE=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/sanitizers/run_sanitized.sh"
cd "$root/build-asan"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j 4

# Each fuzz target for a short while, so that a regression in either reader shows.
"$root/scripts/fuzz.sh" 30

# A short soak of the real viewer on the sample model: random input, resizes, then Escape.
"$root/tests/reliability/soak.sh" 2000 "$root/build"
