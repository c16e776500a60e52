#!/usr/bin/env bash
# Builds boatview and starts it on the sample model. Arguments go to the viewer (and so to GLUT).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
build_tree "$root/build"
cd "$root/build/model"
exec "$root/build/boatview" "$@"
