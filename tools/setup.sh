#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine, builds Corvane3, then either
# starts the editor (run), runs every test (test), or makes the Windows
# program, tests it under Wine and packages it (windows).
#   bash tools/setup.sh run
#   bash tools/setup.sh test
#   bash tools/setup.sh windows
set -euo pipefail

mode=${1:-run}
case "$mode" in run|test|windows) ;; *) echo "usage: bash tools/setup.sh run|test|windows" >&2; exit 2 ;; esac

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

packages=(build-essential cmake ninja-build qt6-base-dev qt6-svg-dev libgl-dev libsimdjson-dev
          clang libclang-rt-dev qt6-translations-l10n shared-mime-info
          fonts-wqy-microhei xvfb xdotool x11-utils twm poppler-utils)
# The Windows build: MinGW, Wine to run it, NSIS for the installer; libwine-dev
# and locales serve the one-time Qt build and Wine's Chinese code page.
windows_packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 libwine-dev nsis
                  icoutils zip unzip xz-utils locales)
windows_cache_ready() {
  (. "$top/tools/windows/versions.sh"
   [ -f "$windows_qt/.complete" ] && [ "$(cat "$windows_qt/.complete")" = "$windows_qt_recipe" ])
}
[ "$mode" = windows ] && packages+=("${windows_packages[@]}")
[ "$mode" = test ] && windows_cache_ready && packages+=("${windows_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$mode" = windows ]; then
  exec bash "$top/tools/windows/make.sh" "$top/build-win" "$top/dist"
fi

# The tests build as CI does: a warning stops the build.
strict=OFF
[ "$mode" = test ] && strict=ON
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCORVANE_WARNINGS_AS_ERRORS=$strict
cmake --build "$build" --parallel

if [ "$mode" = run ]; then
  exec "$build/Corvane3"
fi

cd "$build"
linux_status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" || linux_status=$?

# The Windows build is tested too where its Qt has been built on this machine.
if ! windows_cache_ready; then
  echo "Windows tests not run: no Qt for Windows on this machine" \
       "(bash tools/setup.sh windows builds it once, see README.md)"
  exit $linux_status
fi
echo "Windows tests, under Wine:"
windows_status=0
bash "$top/tools/windows/make.sh" --tests-only "$top/build-win" || windows_status=$?
[ $linux_status -eq 0 ] && exit $windows_status
exit $linux_status
