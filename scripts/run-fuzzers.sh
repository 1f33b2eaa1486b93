#!/usr/bin/env bash
# Runs every fuzz target of a KX_FUZZ=ON build for a while on its seed corpus,
# a few at a time, with the leak suppressions of the tests. Findings go to
# <build>/fuzz-artifacts/<target>/; the run fails when any target finds one.
#   scripts/run-fuzzers.sh [build dir (build/fuzz)] [seconds (60)] [jobs (6)]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/fuzz}
seconds=${2:-60}
jobs=${3:-6}
export QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {
  local binary=$1 name=${1##*/fuzz_}
  local work=$build/fuzz-corpus/$name artifacts=$build/fuzz-artifacts/$name
  mkdir -p "$work" "$artifacts"
  if "$binary" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=3072 -artifact_prefix="$artifacts/" \
      "$work" "$root/fuzz/corpus/$name" >"$build/fuzz-$name.log" 2>&1; then
    echo "$name: no findings"
  else
    echo "$name: FINDING (see $build/fuzz-$name.log)"
    return 1
  fi
}
export -f run
export build seconds root
find "$build/fuzz" -maxdepth 1 -type f -executable -name "fuzz_*" | sort | xargs -P "$jobs" -I{} bash -c 'run {}'
