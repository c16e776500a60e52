#!/bin/sh
# Runs one program of the sanitizer build (set as the tests' launcher by scripts/test.sh).
#
# Mesa's GLX driver and its renderer are unloaded at exit before the leak check runs; their own
# allocations then show up as leaks from an unknown module, which no suppression can name. Loading
# both up front keeps them mapped to the end, so their frames carry their names and lsan.supp can
# suppress exactly them; the X libraries that only Mesa uses (libxcb-glx, libxcb-dri3, libXfixes and
# the like) come in with them and stay too. Those that freeglut links (libX11, libXi, libXext,
# libXxf86vm, libxcb) are never unloaded. Mesa 24 and later keep the renderer in libgallium, which
# libGLX_mesa links. The sanitizer runtime has to come first among preloaded libraries; the
# frame probe's settings keep this list in front of the probe, and the link-order check is off so
# that a program started with a preload of its own still starts.
here=$(cd "$(dirname "$0")" && pwd)
machine=$(gcc -dumpmachine)
preload=$(gcc -print-file-name=libasan.so)
for library in "/usr/lib/$machine/libGLX_mesa.so.0" "/usr/lib/$machine/dri/swrast_dri.so"; do
  [ -e "$library" ] && preload="$preload $library"
done
export LD_PRELOAD="$preload${LD_PRELOAD:+ $LD_PRELOAD}"
export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0:strict_string_checks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
exec "$@"
