#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, clang with ASan and UBSan) and runs each
# for SECONDS seconds (default 60) from its corpus in fuzz/corpus. New inputs
# the fuzzer finds go to BUILD/corpus-new/, a crash to BUILD/crashes/ (and the
# run fails).
#
#   scripts/fuzz.sh [SECONDS [BUILD_DIR]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build-fuzz}"

# Warnings are errors with TARVO_WERROR=ON in the environment (CI sets it).
werror=()
[ -n "${TARVO_WERROR:-}" ] && werror=(-DTARVO_WERROR="$TARVO_WERROR")
cmake -S "$root/fuzz" -B "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  "${werror[@]}" >/dev/null
cmake --build "$build" -j"${JOBS:-2}"

mkdir -p "$build/crashes"
for target in program_block package_description drives_file script; do
  fresh="$build/corpus-new/$target"
  mkdir -p "$fresh"
  # The block target's inputs reach past the block's header into its images.
  max_len=4096
  [ "$target" = program_block ] && max_len=24576
  log="$build/fuzz_$target.log"
  echo "fuzz_$target: $seconds s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz_$target" "$fresh" "$root/fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target found a fault; the input is in $build/crashes/"
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$log"
done
