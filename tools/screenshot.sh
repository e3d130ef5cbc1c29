#!/usr/bin/env bash
# Builds the editor and draws the main window with a few rows into
# docs/main-window.png, the path preview of a looping program into
# docs/path-preview.png, the run time of two tasks into docs/run-time.png,
# the player on them into docs/player.png, the path preview by time into
# docs/path-by-time.png and the first page of that program's printed listing
# (its PDF, drawn by poppler's pdftoppm) into docs/listing-page.png, headless
# on Qt's offscreen platform.
#   bash tools/screenshot.sh [main-window.png [path-preview.png [run-time.png [player.png [path-by-time.png [listing-page.png]]]]]]
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"
out=${1:-"$top/docs/main-window.png"}
preview=${2:-"$top/docs/path-preview.png"}
runtime=${3:-"$top/docs/run-time.png"}
player=${4:-"$top/docs/player.png"}
bytime=${5:-"$top/docs/path-by-time.png"}
listing=${6:-"$top/docs/listing-page.png"}

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target corvane_screenshot --parallel
mkdir -p "$(dirname "$out")" "$(dirname "$preview")" "$(dirname "$runtime")" "$(dirname "$player")" \
  "$(dirname "$bytime")" "$(dirname "$listing")"
pdf=$(mktemp --suffix=.pdf)
trap 'rm -f "$pdf"' EXIT
QT_QPA_PLATFORM=offscreen "$build/corvane_screenshot" "$out" "$preview" "$runtime" "$player" "$bytime" "$pdf"
# The first page as a picture, about the size of a window on screen.
pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$pdf" "${listing%.png}"
echo "$listing: the first page of the printed listing"
