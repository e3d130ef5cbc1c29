#!/usr/bin/env bash
# Runs one QtTest program of the Windows build under Wine as ctest runs a
# Linux one (the build names this script as its CMAKE_CROSSCOMPILING_EMULATOR):
#   wine-test.sh BUILD_FOLDER PROGRAM.exe [ARGUMENTS...]
# A Windows program started from Wine has no console, so QtTest's report
# goes to a file and is printed here; the exit code is the program's.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/versions.sh"
windows_build=$1
program=$2
shift 2
. "$here/wine-env.sh"

# Wine hands no QT_* variable to a Windows program; WINEQT_* arrives as QT_*.
while IFS='=' read -r name _; do
  [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)

report=$(mktemp "${TMPDIR:-/tmp}/corvane-wine-test.XXXXXX")
trap 'rm -f "$report"' EXIT
"$wine64_program" "$program" "$@" -o "$(windows_path_of "$report"),txt" >/dev/null 2>"$report.stderr"
status=$?
cat "$report"
if [ $status -ne 0 ] && [ -s "$report.stderr" ]; then
  tail -n 20 "$report.stderr" >&2
fi
rm -f "$report.stderr"
exit $status
