#!/usr/bin/env bash
# Cross-builds the editor and its tests for 64-bit Windows against the cached
# Qt for Windows, as CI builds: a warning stops the build.
#   bash tools/windows/cross-build.sh BUILD_FOLDER
# ctest in BUILD_FOLDER then runs every test under Wine (wine-test.sh).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
. "$here/versions.sh"
mkdir -p "$1"
windows_build=$(cd "$1" && pwd)

cmake -S "$top" -B "$windows_build" -G Ninja -Wno-dev \
      -DCMAKE_TOOLCHAIN_FILE="$windows_qt/lib/cmake/Qt6/qt.toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=Release \
      -DCORVANE_WARNINGS_AS_ERRORS=ON \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-test.sh;$windows_build" >/dev/null
cmake --build "$windows_build" --parallel "$(nproc)"
