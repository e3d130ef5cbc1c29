#!/usr/bin/env bash
# Cross-builds the editor and its tests for 64-bit Windows against the cached
# Qt for Windows, as CI builds: a warning stops the build.
#   bash tools/windows/cross-build.sh BUILD_FOLDER [DIST_FOLDER]
# ctest in BUILD_FOLDER then runs every test under Wine (wine-test.sh); with
# DIST_FOLDER, also the test of the packages package.sh puts there.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
. "$here/versions.sh"
mkdir -p "$1"
windows_build=$(cd "$1" && pwd)
dist=()
if [ -n "${2:-}" ]; then
  mkdir -p "$2"
  dist=("-DCORVANE_WINDOWS_DIST=$(cd "$2" && pwd)")
fi

# Qt's Chinese texts where the Windows Qt looks for its own translations, as
# Debian's Qt finds them in /usr/share/qt6/translations: the tests of the
# question boxes and the file dialogs read them there. They come from
# Debian's architecture-independent qt6-translations-l10n.
mkdir -p "$windows_qt/translations"
cp -u /usr/share/qt6/translations/qtbase_zh_CN.qm "$windows_qt/translations/"

# Qt's static entry point is compiled with the stack protector, whose runtime
# MinGW's GCC links only when told so.
cmake -S "$top" -B "$windows_build" -G Ninja -Wno-dev \
      -DCMAKE_TOOLCHAIN_FILE="$windows_qt/lib/cmake/Qt6/qt.toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=Release \
      -DCORVANE_WARNINGS_AS_ERRORS=ON \
      -DCMAKE_EXE_LINKER_FLAGS=-fstack-protector-strong \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-test.sh;$windows_build" "${dist[@]}" >/dev/null
cmake --build "$windows_build" --parallel "$(nproc)"
