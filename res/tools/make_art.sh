#!/usr/bin/env bash
# Redraws the pictures under res/ (toolbar buttons, program icon, splash).
# Only needed after changing make_art.cpp or program_art.cpp; the results are
# committed.
# An optional argument names a zoomed overview of all buttons to look at.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -O1 -fPIC "$here/make_art.cpp" "$here/program_art.cpp" -o "$tmp/make_art" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tmp/make_art" "$here/.." "$@"
