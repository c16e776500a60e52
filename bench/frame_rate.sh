#!/usr/bin/env bash
# Frames per second and minor page faults per frame of the viewer on the sample model, full screen on
# a virtual X screen of 1920x1080 and then of 640x480, with the allocator settings the viewer makes
# for itself and without them (the same binary with bench/mallopt_ignored.c preloaded), beside a bare
# window that only clears and swaps.
#
# Each round runs the three programs in turn; the viewer's two variants swap places every other
# round, so that a drift in the machine's load weighs on both alike. Each run is measured twice:
# over the first frames, once the window fills the screen and Mesa has compiled its shaders, and
# again for a fixed time once it has drawn many frames, since the C library's own thresholds adapt
# to the program after a few hundred frames. Frames are counted by the frame probe preloaded into
# each program; faults (of all its threads) and resident memory are read from /proc/PID/stat. A
# screenshot and the stencil mask of every run of the viewer are compared, byte for byte, with
# those of the first run at the same screen size.
#   bench/frame_rate.sh [SECONDS] [ROUNDS] [BUILD FOLDER]
# SECONDS (default 5) is the length of the later measurement, ROUNDS (default 5) the rounds per size.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-5}
rounds=${2:-5}
build=$(cd "${3:-$root/build}" && pwd)
probe=$build/tests/libframe_probe.so
ignored=$build/bench/libmallopt_ignored.so
for f in "$build/boatview" "$build/bench/bare_window" "$probe" "$ignored" "$build/model/fininhull.shad"; do
  [ -e "$f" ] || { echo "missing $f: build first (scripts/test.sh or cmake --build build)" >&2; exit 1; }
done

if [ -z "${BOATVIEW_BENCH_SCREEN:-}" ]; then
  echo "bench/frame_rate.sh $seconds $rounds $build; $(nproc) cores"
  for screen in 1920x1080 640x480; do
    BOATVIEW_BENCH_SCREEN=$screen xvfb-run -a -s "-screen 0 ${screen}x24" "$0" "$seconds" "$rounds" "$build"
  done
  exit 0
fi

screen=$BOATVIEW_BENCH_SCREEN
# Counted from the first frame drawn at the screen's size: the frames left to Mesa for compiling its
# shaders and uploading the textures, the length of the first measurement, and the frame from which
# the later one starts.
settle_frames=30
start_frames=200
steady_from=600
deadline_seconds=60
page_size=$(getconf PAGESIZE)
work=$(mktemp -d)
shots=$build/bench/frame_rate-shots
mkdir -p "$shots"
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
# Reading a pipe that nobody writes waits for read's timeout without starting a process, which keeps
# the polling below fine-grained and cheap.
mkfifo "$work/idle"
exec {idle}<>"$work/idle"
pause() { read -r -t "$1" -u "$idle" _ || true; }

# Runs inside the command substitution around measure too, which the exit trap does not reach.
fail() {
  echo "frame_rate.sh ($screen): $*" >&2
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}

# An ended program stays a zombie until it is waited for, so kill -0 alone would not notice.
alive() {
  local line
  read -r line 2>/dev/null <"/proc/$pid/stat" || return 1
  line=${line##*) }
  [ "${line%% *}" != Z ]
}

# Frames counted so far, minor faults and resident bytes of the program, and the time, read as
# close together as the shell allows. Past the command name, which may hold spaces, minflt is the
# 8th field of /proc/PID/stat and rss the 22nd.
sample() {
  local line fields
  frames=0
  [ -s "$counter" ] && read -r frames <"$counter"
  alive && read -r line <"/proc/$pid/stat" || fail "$name ended during the measurement"
  now=$EPOCHREALTIME
  read -r -a fields <<<"${line##*) }"
  minflt=${fields[7]}
  rss=$((fields[21] * page_size))
}

# wait_until DESCRIPTION COMMAND...: polls COMMAND until it succeeds, while the program lives.
wait_until() {
  local what=$1 start=$EPOCHSECONDS
  shift
  until "$@"; do
    alive || fail "$name ended before $what (last seen: $seen)"
    ((EPOCHSECONDS - start < deadline_seconds)) || fail "no $what within $deadline_seconds s (last seen: $seen)"
    pause 0.005
  done
}

full_screen_window() {
  local window geometry
  window=$(xdotool search --onlyvisible --name "^$program\$" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] || { seen="no visible window named $program"; return 1; }
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }')
  seen="window $window of $geometry"
  [ "$geometry" = "$screen" ]
}

frames_reach() {
  sample
  seen="$frames frames"
  ((frames >= $1))
}

stencil_written() {
  seen="stencil request still pending"
  [ ! -e "$work/stencil.request" ] && [ -s "$work/$name.pgm" ]
}

# rate FRAMES0 FAULTS0 TIME0 FRAMES1 FAULTS1 TIME1: "frames/s faults/frame" between two samples.
rate() {
  awk -v f=$(($4 - $1)) -v p=$(($5 - $2)) -v u="$3" -v t="$6" 'BEGIN { printf "%.2f %.2f", f / (t - u), p / f }'
}

# measure NAME PROGRAM [PRELOAD]: runs PROGRAM in the sample model's folder and prints "frames/s
# faults/frame" over frames settle_frames to settle_frames + start_frames, the same over $seconds s
# from frame steady_from, and the resident MiB at the end. Leaves a screenshot and the stencil mask of
# a viewer in $work/NAME.ppm and .pgm.
measure() {
  name=$1 program=$2
  local preload=$probe${3:+:$3} base f0 p0 t0 first
  counter=$work/frames
  rm -f "$counter" "$work/stencil.request"
  seen="nothing yet"
  (cd "$build/model" && BOATVIEW_PROBE_FILE=$counter BOATVIEW_PROBE_STENCIL_REQUEST=$work/stencil.request \
    BOATVIEW_PROBE_STENCIL_FILE=$work/$name.pgm LD_PRELOAD=$preload exec "$program") >/dev/null 2>&1 &
  pid=$!
  wait_until "full-screen window" full_screen_window
  sample
  base=$frames
  wait_until "$settle_frames frames at full screen" frames_reach $((base + settle_frames))
  f0=$frames p0=$minflt t0=$now
  wait_until "$start_frames frames more" frames_reach $((f0 + start_frames))
  first=$(rate "$f0" "$p0" "$t0" "$frames" "$minflt" "$now")
  wait_until "frame $steady_from at full screen" frames_reach $((base + steady_from))
  f0=$frames p0=$minflt t0=$now
  sleep "$seconds"
  sample
  ((frames > f0)) || fail "$name drew no frame in $seconds s"
  echo "$first $(rate "$f0" "$p0" "$t0" "$frames" "$minflt" "$now")" \
    "$(awk -v r="$rss" 'BEGIN { printf "%.1f", r / 1048576 }')"

  if [ "$program" = "$build/boatview" ]; then
    import -window root -depth 8 "ppm:$work/$name.ppm"
    : >"$work/stencil.request"
    wait_until "stencil mask" stencil_written
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# The first run's screenshot and stencil mask at this size are the reference; a later one that
# differs is kept beside it.
compared=0
differing=0
compare_with_first() {
  local variant=$1 round=$2 kind differs=0
  if [ ! -e "$shots/$screen-first.ppm" ]; then
    for kind in ppm pgm; do mv "$work/$variant.$kind" "$shots/$screen-first.$kind"; done
    return 0
  fi
  for kind in ppm pgm; do
    if cmp -s "$work/$variant.$kind" "$shots/$screen-first.$kind"; then
      rm "$work/$variant.$kind"
    else
      differs=1
      mv "$work/$variant.$kind" "$shots/$screen-round$round-$variant.$kind"
      echo "  round $round $variant: its $kind differs from the first run's, kept in $shots"
    fi
  done
  compared=$((compared + 1))
  differing=$((differing + differs))
}

label() {
  case $1 in
    built) echo "viewer as built" ;;
    ignored) echo "viewer, its mallopt ignored" ;;
    bare) echo "bare clear-and-swap window" ;;
  esac
}

echo
echo "screen $screen; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "  per run: frames/s and minor faults/frame over frames $settle_frames-$((settle_frames + start_frames))" \
  "at full screen | over $seconds s from frame $steady_from | resident MiB"
rm -f "$shots/$screen-"*
for variant in built ignored bare; do : >"$work/$variant.figures"; done
for round in $(seq "$rounds"); do
  if ((round % 2)); then order="built ignored"; else order="ignored built"; fi
  for variant in $order bare; do
    case $variant in
      built) figures=$(measure built "$build/boatview") ;;
      ignored) figures=$(measure ignored "$build/boatview" "$ignored") ;;
      bare) figures=$(measure bare "$build/bench/bare_window") ;;
    esac
    echo "$figures" >>"$work/$variant.figures"
    read -r a b c d e <<<"$figures"
    printf "  round %d %-28s %8.1f %8.2f | %8.1f %8.2f | %6.1f\n" "$round" "$(label $variant)" "$a" "$b" "$c" "$d" "$e"
    [ "$variant" = bare ] || compare_with_first "$variant" "$round"
  done
done

# summary FILE COLUMN: "median (min-max)" of one column of a variant's figures.
summary() {
  sort -g -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.2f (%.2f-%.2f)", m, v[1], v[NR] }'
}
# ratio COLUMN: median (min-max) of the per-round ratios of the viewer as built over its mallopt ignored.
ratio() {
  paste "$work/built.figures" "$work/ignored.figures" | awk -v c="$1" '{ print $c / $(c + 5) }' | sort -g |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                             printf "x%.3f (x%.3f-x%.3f)", m, v[1], v[NR] }'
}

echo "screen $screen; load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "  medians of $rounds rounds (min-max)"
printf "  %-28s %-26s %-26s\n" "frames $settle_frames-$((settle_frames + start_frames)):" "frames/s" "minor faults/frame"
for variant in built ignored bare; do
  printf "  %-28s %-26s %-26s\n" "$(label $variant)" "$(summary "$work/$variant.figures" 1)" \
    "$(summary "$work/$variant.figures" 2)"
done
printf "  %-28s %-26s %-26s %s\n" "$seconds s from frame $steady_from:" "frames/s" "minor faults/frame" "resident MiB"
for variant in built ignored bare; do
  printf "  %-28s %-26s %-26s %s\n" "$(label $variant)" "$(summary "$work/$variant.figures" 3)" \
    "$(summary "$work/$variant.figures" 4)" "$(summary "$work/$variant.figures" 5)"
done
echo "  as built / mallopt ignored, per round: frames/s $(ratio 1) over the first frames," \
  "$(ratio 3) later; resident memory $(ratio 5)"
echo "  screenshots and stencil masks of the viewer: $((compared - differing)) of $compared runs after the first" \
  "identical to it ($shots/$screen-first.ppm, .pgm)"
