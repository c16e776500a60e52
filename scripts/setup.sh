#!/usr/bin/env bash
# Shared by the scripts in this folder: installs the Debian packages that the calling script needs
# and that are missing (as root; otherwise prints the one line to run), and configures and builds
# build folders.
set -euo pipefail

# Building and running the viewer: compiler, CMake, pkg-config, the GL, GLU, freeglut and stb
# headers, and Mesa's drivers.
viewer_packages=(
  build-essential cmake pkgconf
  libgl-dev libglu1-mesa-dev libglut-dev libstb-dev libgl1-mesa-dri
)
# A virtual X screen, for xvfb-run.
screen_packages=(xvfb xauth)
# The tests: googletest, Xlib and the XTest extension to drive the viewer, valgrind and xdotool for
# tests/reliability/valgrind.sh.
test_packages=(libgtest-dev libx11-dev libxtst-dev valgrind xdotool)
# The fuzz targets: clang and its runtime libraries (libFuzzer and the sanitizers), whose package
# name is looked up below.
fuzz_packages=(clang clang-runtime)
# The README's screenshot: xdotool to drag and type, ImageMagick's import to take it.
screenshot_packages=(xdotool imagemagick)

# By the script that sources this file; test.sh, and any other, gets everything.
case "$(basename "${BASH_SOURCE[1]:-}")" in
  run.sh) packages=("${viewer_packages[@]}") ;;
  fuzz.sh) packages=("${viewer_packages[@]}" "${fuzz_packages[@]}") ;;
  screenshot.sh) packages=("${viewer_packages[@]}" "${screen_packages[@]}" "${screenshot_packages[@]}") ;;
  *) packages=("${viewer_packages[@]}" "${screen_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}") ;;
esac

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# The major version of the clang that is installed, or else of the one apt would install.
clang_major() {
  local version
  if version=$(clang --version 2>/dev/null); then
    sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p;T;q' <<<"$version"
  else
    apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p;T;q'
  fi
}

# clang's runtime libraries come in a package named after clang's major version
# (libclang-rt-14-dev); newer releases also have an unversioned one that follows their default
# clang and depends on that versioned one. An installed clang needs the runtime of its own version.
clang_runtime_installed() {
  local major
  command -v clang >/dev/null && major=$(clang_major) && [ -n "$major" ] && installed "libclang-rt-$major-dev"
}

clang_runtime_package() {
  local major
  if ! command -v clang >/dev/null && apt-cache show libclang-rt-dev >/dev/null 2>&1; then
    echo libclang-rt-dev
  elif major=$(clang_major) && [ -n "$major" ]; then
    echo "libclang-rt-$major-dev"
  else
    echo libclang-rt-dev
  fi
}

install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
    if [ "$p" = clang-runtime ]; then
      clang_runtime_installed || missing+=("$p")
    else
      installed "$p" || missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "boatview needs these Debian packages; install them with:" >&2
    echo "  sudo apt-get install -y $(named "${missing[@]}")" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  read -ra missing <<<"$(named "${missing[@]}")"
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The packages' names, with the runtime's looked up (after apt-get update, on a new machine).
named() {
  local p
  for p in "$@"; do
    if [ "$p" = clang-runtime ]; then clang_runtime_package; else echo "$p"; fi
  done | paste -sd ' '
}

# configure_tree FOLDER [CMAKE OPTIONS...]
# Every setting that one script changes is given here, so that a folder another script configured
# differently does not keep it: the plain build has no tests and does not stop on warnings.
configure_tree() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G "Unix Makefiles" \
    -DBOATVIEW_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF "$@" >/dev/null
}

# build_tree FOLDER [CMAKE OPTIONS...]: configures FOLDER and builds everything in it.
build_tree() {
  configure_tree "$@"
  cmake --build "$1" -j "$(nproc)"
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
install_missing
