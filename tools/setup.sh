#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine, builds Corvane3, then either
# starts the editor (run) or runs every test (test).
#   bash tools/setup.sh run
#   bash tools/setup.sh test
set -euo pipefail

mode=${1:-run}
case "$mode" in run|test) ;; *) echo "usage: bash tools/setup.sh run|test" >&2; exit 2 ;; esac

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

packages=(build-essential cmake ninja-build qt6-base-dev qt6-svg-dev libgl-dev libsimdjson-dev
          clang libclang-rt-dev qt6-translations-l10n shared-mime-info
          fonts-wqy-microhei xvfb xdotool x11-utils twm)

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
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
