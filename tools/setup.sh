#!/usr/bin/env bash
# Sets Plektrix up on Debian 12: installs the Debian packages it needs,
# builds it, then either starts the editor (run) or runs every test (test).
#   tools/setup.sh run [FILE]   build and start Plektrix
#   tools/setup.sh test         build and run the whole test suite
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-run}
shift || true
build=${PLEKTRIX_BUILD_DIR:-$here/build}
jobs=$(nproc 2>/dev/null || echo 2)

# fonts-liberation gives "Arial" and "Arial Narrow" metric-compatible faces;
# libx11-dev lets the status bar show the lock keys; libfontconfig-dev lets
# start-up read the font configuration early; FluidSynth with the
# General MIDI soundfont is the built-in synthesizer, RtMidi reaches the
# system's MIDI ports.
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libfontconfig-dev
          fonts-liberation fontconfig libgtest-dev libgmock-dev libbenchmark-dev
          libfluidsynth-dev fluid-soundfont-gm librtmidi-dev)
if [ "$mode" = test ]; then
  # poppler-utils: the PDF export tests read the pages and words back;
  # xvfb and the damage extension's headers: the start-up benchmark.
  packages+=(clang libclang-rt-14-dev poppler-utils xvfb libxcb-damage0-dev)
fi

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

install_packages

case "$mode" in
  run)
    configure_and_build "$build"
    exec "$build/app/plektrix" "$@"
    ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    summary=$(mktemp)
    trap 'rm -f "$summary"' EXIT
    configure_and_build "$build" -DPLEKTRIX_WERROR=ON
    (cd "$build" && ctest --output-on-failure -j "$jobs") | tee -a "$summary"
    # Address and undefined-behaviour sanitizers over the whole suite.
    configure_and_build "$build-sanitize" -DPLEKTRIX_WERROR=ON -DPLEKTRIX_SANITIZE=ON -DPLEKTRIX_BENCH=OFF
    (cd "$build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
       ctest --output-on-failure -j "$jobs") | tee -a "$summary"
    # Under ThreadSanitizer: the playback tests, and the note and effect
    # pools, which take back memory freed on other threads. Only their two
    # targets are built.
    cmake -S "$here" -B "$build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLEKTRIX_WERROR=ON \
      -DPLEKTRIX_GUI=OFF -DPLEKTRIX_TSAN=ON -DPLEKTRIX_BENCH=OFF >/dev/null
    cmake --build "$build-tsan" -j "$jobs" --target test_midi test_model
    (cd "$build-tsan" && TSAN_OPTIONS=halt_on_error=1 ctest -L playback --output-on-failure -j "$jobs" &&
       TSAN_OPTIONS=halt_on_error=1 ctest -R '^BlockPool\.' --output-on-failure -j "$jobs") | tee -a "$summary"
    # The file reader under the fuzzer, for a bounded time.
    if ! PLEKTRIX_FUZZ_BUILD_DIR="$build-fuzz" "$here/tests/fuzz/run.sh" >"$build/fuzz.log" 2>&1; then
      tail -n 60 "$build/fuzz.log"
      exit 1
    fi
    tail -n 1 "$build/fuzz.log"
    # The benchmarks must at least run once.
    for b in "$build/bench/bench_model" "$build/bench/bench_view" "$build/bench/bench_midi"; do
      if [ -x "$b" ]; then "$b" --benchmark_min_time=0.01 >/dev/null; fi
    done
    PLEKTRIX_BUILD_DIR="$build" "$here/bench/startup.sh" 1 >/dev/null
    # Every suite run together (the playback and pool tests a third time), as
    # one closing line.
    total=$(grep -Eo 'tests failed out of [0-9]+' "$summary" | awk '{s += $5} END {print s + 0}')
    skipped=$(grep -Ec '\(Skipped\)$' "$summary" || true)
    echo "All test stages passed (fuzzing and benchmarks included)."
    echo "Tests: $((total - skipped)) passed, 0 failed, $skipped skipped"
    ;;
  *)
    echo "usage: tools/setup.sh run [FILE] | tools/setup.sh test" >&2
    exit 2
    ;;
esac
