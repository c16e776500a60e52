#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 30), starting from the
# seed corpus in tests/fuzz/corpus. Inputs that fail are kept in the build folder's artifacts/.
# Exits non-zero when any target finds a failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
seconds=${1:-30}
dir=${BOATVIEW_FUZZ_BUILD:-$root/build-fuzz}

configure_tree "$dir" -DBOATVIEW_FUZZ=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$dir" -j "$(nproc)" --target mesh_reader_fuzz bitmap_reader_fuzz

status=0
run_target() {
  local target=$1 seeds=$2
  shift 2
  local work="$dir/corpus/$target" artifacts="$dir/artifacts/$target/"
  mkdir -p "$work" "$artifacts"
  echo "== $target for $seconds s"
  if ! "$dir/tests/fuzz/$target" -max_total_time="$seconds" \
      -print_final_stats=1 -artifact_prefix="$artifacts" "$@" "$work" "$seeds" 2>"$dir/$target.log"; then
    status=1
    tail -n 60 "$dir/$target.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done|^#[0-9]+ *DONE' "$dir/$target.log" || true
}

run_target mesh_reader_fuzz "$root/tests/fuzz/corpus/mesh" -dict="$root/tests/fuzz/mesh.dict" -max_len=4096
run_target bitmap_reader_fuzz "$root/tests/fuzz/corpus/bitmap" -max_len=4096
exit $status
