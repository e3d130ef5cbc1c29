#!/usr/bin/env bash
# Runs every benchmark once, on this machine, from a Release build in
# build-release/ (configured and built here when needed). Each prints its
# figures and their ratio against the goal; docs/performance.md holds the
# figures of the last recorded run.
set -u
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build-release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build "$build" --target bench_startup bench_editing bench_files bench_history bench_check bench_preview bench_timing bench_recovery bench_player >/dev/null || exit 1

export QT_QPA_PLATFORM=offscreen
echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2 | sed 's/^ *//'),"\
     "$(awk '/MemTotal/ {printf "%.1f GiB", $2/1048576}' /proc/meminfo 2>/dev/null) memory; Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?')"
status=0
# Start-up on X as well: on this display, or on a virtual one where there is none.
onX=(); [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null && onX=(xvfb-run -a)
"${onX[@]}" "$build/bench/bench_startup" 2>/dev/null || status=1
for b in bench_editing bench_check bench_preview bench_timing bench_player; do
  "$build/bench/$b" 2>/dev/null || status=1
done
# The files at today's size and at a million rows, each against its own goals,
# then the largest valid file (1 GiB, in the temporary folder).
for rows in 100000 1000000 zeros; do
  "$build/bench/bench_files" "$rows" 2>/dev/null || status=1
done
# Undo and redo at a million rows against 10.
"$build/bench/bench_history" 2>/dev/null || status=1
# The editor answering while a recovery copy of a million rows is made.
"$build/bench/bench_recovery" 2>/dev/null || status=1
exit $status
