#!/usr/bin/env bash
# The Windows program from Linux (bash tools/setup.sh windows runs this):
#   bash tools/windows/make.sh BUILD_FOLDER DIST_FOLDER
#       builds Qt for Windows once into the cache, cross-builds the editor,
#       packages it into DIST_FOLDER and runs every test under Wine;
#   bash tools/windows/make.sh --tests-only BUILD_FOLDER
#       the same without building Qt (it must be cached) and without the
#       packages and their tests (bash tools/setup.sh test runs this).
# The last line is ctest's summary.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/versions.sh"

tests_only=0
if [ "${1:-}" = --tests-only ]; then
  tests_only=1
  shift
fi
mkdir -p "$1"
windows_build=$(cd "$1" && pwd)

if [ $tests_only = 0 ]; then
  bash "$here/build-qt.sh"
fi
bash "$here/cross-build.sh" "$windows_build" ${2:+"$2"}

if [ $tests_only = 0 ]; then
  mkdir -p "$2"
  bash "$here/package.sh" "$windows_build" "$2"
fi

. "$here/wine-env.sh"
cd "$windows_build"
# The programs started on an X server first (the packages' and the end-to-end
# test's), in a Wine server of their own: started after the other tests, a
# new program's first window never showed.
wine_ready
desktop_status=0
ctest --output-on-failure --repeat until-pass:2 -L desktop || desktop_status=$?
wine_done
wine_ready
trap wine_done EXIT
# Under Wine a new window now and then takes the keyboard late, so a test
# that types into it fails once; a fault of the program fails both runs.
status=0
ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2 -LE desktop || status=$?
[ $desktop_status -eq 0 ] || [ $status -ne 0 ] || status=$desktop_status
exit $status
