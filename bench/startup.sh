#!/usr/bin/env bash
# Start-up benchmark: how long Plektrix takes from exec to its main window
# being mapped and to the window's first pixels, next to the same figures for
# a minimal Qt main window (bench/minimal_window.cpp), which is the floor Qt
# itself sets. Runs under a private Xvfb; every start gets a fresh HOME (and
# working directory), and the programs take turns so that drift of the
# machine hits both alike. Times come from X events (bench/startup_probe.cpp).
#
#   bench/startup.sh [RUNS [PROGRAM...]]
#       RUNS starts of each program, default 20; further PROGRAMs (another
#       build of plektrix, say the one before a change) take their turns too,
#       so that all are timed under the same load
#   PLEKTRIX_BUILD_DIR=DIR         build directory, default build
#
# Needs a build with the benchmarks (the default) and Xvfb. Prints one line
# per program: median, minimum and maximum of both figures in milliseconds.
# The machine's load stretches Plektrix's lead over the minimal window with
# it: compare figures taken in one run only.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${PLEKTRIX_BUILD_DIR:-$here/build}
runs=${1:-20}
shift || true
probe=$build/bench/startup_probe
programs=("$build/app/plektrix" "$build/bench/minimal_qt_window" "$@")
names=(plektrix minimal_qt_window "$@")

for f in "$probe" "${programs[@]}"; do
  [ -x "$f" ] || { echo "startup.sh: $f is missing; build the project first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/plektrix-startup-XXXXXX")
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the pipe.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$displayfd" number || { echo "startup.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
exec {displayfd}<&-
display=:$number

# One start in a clean environment: nothing of the caller's desktop session,
# settings or caches leaks in.
start_once() {
  local home
  home=$(mktemp -d "$work/home-XXXXXX")
  mkdir -m 700 "$home/.run"
  # One retry: a start can fail to connect while the machine is swamped.
  local try
  for try in 1 2; do
    if (cd "$home" && env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home/.run" DISPLAY="$display" \
      LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$probe" "$@"); then
      break
    fi
    [ "$try" = 2 ] && { rm -rf "$home"; return 1; }
  done
  rm -rf "$home"
}

# One warm-up start each, so the first measured start does not pay for the
# page cache.
for p in "${programs[@]}"; do start_once "$p" >/dev/null; done

for ((i = 0; i < runs; ++i)); do
  for k in "${!programs[@]}"; do
    start_once "${programs[$k]}" >>"$work/$k.txt"
  done
done

printf '%-20s %28s   %28s\n' "" "exec to mapped (ms)" "exec to first pixels (ms)"
printf '%-20s %9s %9s %9s   %9s %9s %9s\n' "program" median min max median min max
for k in "${!names[@]}"; do
  awk -v name="${names[$k]}" '
    { map[NR] = $1; pix[NR] = $2 }
    function sort(a, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    }
    function median(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    END {
      sort(map, NR); sort(pix, NR)
      printf "%-20s %9.1f %9.1f %9.1f   %9.1f %9.1f %9.1f\n", name, median(map, NR), map[1], map[NR],
             median(pix, NR), pix[1], pix[NR]
    }' "$work/$k.txt"
done
