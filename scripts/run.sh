#!/usr/bin/env bash
# Builds boatview and starts it on the sample model. Arguments go to the viewer (and so to GLUT).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
configure_tree "$root/build"
cmake --build "$root/build" -j "$(nproc)" --target boatview model
cd "$root/build/model"
exec "$root/build/boatview" "$@"
