#!/usr/bin/env bash
# Builds the fuzz targets of the song-file reader and of the ASCII tab reader with clang in a build directory of
# its own and runs them for a bounded time (the tab reader for half of it). Exits non-zero on any finding (crash,
# sanitizer report, leak, hang, runaway memory) and keeps the input that
# caused it under the build directory's fuzz-work/artifacts/.
#   tests/fuzz/run.sh [SECONDS]        default 60
#   PLEKTRIX_FUZZ_BUILD_DIR=DIR        build directory, default build-fuzz
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=${PLEKTRIX_FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${1:-60}
cc=$(command -v clang-14 || command -v clang)
cxx=$(command -v clang++-14 || command -v clang++)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DPLEKTRIX_FUZZ=ON -DPLEKTRIX_GUI=OFF -DPLEKTRIX_TESTS=OFF -DPLEKTRIX_BENCH=OFF \
  -DPLEKTRIX_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_reader fuzz_ascii_tab make_fuzz_corpus

work=$build/fuzz-work
rm -rf "$work/artifacts"
mkdir -p "$work/corpus" "$work/artifacts" "$work/config"
# The checked-in seeds, and the same kinds written by the writer as it is now.
cp "$here"/tests/fuzz/corpus/*.plkt "$work/corpus/"
mkdir -p "$work/fresh"
"$build/tests/fuzz/make_fuzz_corpus" "$work/fresh"
for f in "$work"/fresh/*.plkt; do cp "$f" "$work/corpus/fresh-$(basename "$f")"; done

# Every document the target builds reads the preferences: give it its own.
cd "$work"
export XDG_CONFIG_HOME=$work/config
status=0
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/fuzz/fuzz_reader" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -artifact_prefix="$work/artifacts/" \
    -print_final_stats=1 "$work/corpus" || status=$?

mkdir -p "$work/corpus-tab"
cp "$here"/tests/fuzz/corpus-tab/*.txt "$work/corpus-tab/"
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/fuzz/fuzz_ascii_tab" -max_total_time="$((seconds / 2 + 1))" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -artifact_prefix="$work/artifacts/" \
    -print_final_stats=1 "$work/corpus-tab" || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
  echo "fuzzing found a problem (status $status); inputs in $work/artifacts" >&2
  exit 1
fi
echo "fuzz_reader, fuzz_ascii_tab: no findings in ${seconds}s"
