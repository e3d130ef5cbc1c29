#!/usr/bin/env bash
# Builds, once, what the Windows build of the editor links against and no
# Debian package ships for MinGW: Qt (qtbase and qtsvg) and simdjson, from
# Debian's own source packages, into a version-stamped cache folder outside
# the source tree. A later run finds the folder's stamp and does nothing.
#   bash tools/windows/build-qt.sh        (prints the folder at the end)
#
# Qt is trixie's 6.8.2: bookworm's qt6-svg 6.4.2 source cannot be fetched
# (its original tarball is gone from the mirror), and a Windows Qt without
# Qt SVG cannot draw the editor's pictures. A cross build needs host tools
# of the same version, so a small Linux Qt 6.8.2 (tools only matter) is
# built first into a folder of its own in the cache.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/versions.sh"

jobs=$(nproc)
sources="$windows_cache/src"
work="$windows_cache/work-$qt_version"
mkdir -p "$sources"

if [ -f "$windows_qt/.complete" ] && [ "$(cat "$windows_qt/.complete")" = "$windows_qt_recipe" ]; then
  echo "Qt for Windows: $windows_qt (cached)"
  exit 0
fi

log() { echo "[$(date -u +%H:%M:%S)] $*"; }

# Debian's source packages: trixie's Qt, bookworm's simdjson.
fetch_sources() {
  local list=/etc/apt/sources.list.d/corvane3-sources.sources
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Whole outputs first: grep -q would end the pipe early, which pipefail
  # takes for a failure.
  local qt_sources simdjson_sources
  qt_sources=$(apt-cache showsrc qt6-base qt6-svg 2>/dev/null || true)
  simdjson_sources=$(apt-cache showsrc simdjson 2>/dev/null || true)
  if ! grep -q "^Version: $qt_version" <<<"$qt_sources" \
     || ! grep -q "^Version: $simdjson_version" <<<"$simdjson_sources"; then
    local mirror
    # The mirror the machine's binary packages come from serves their sources.
    mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null \
             | grep -E '^(URIs:|deb )' | grep -oE 'https?://[^ ]*/debian/?( |$)' | head -n1 | tr -d ' ' || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    log "Adding Debian's source packages ($mirror: bookworm, trixie) to apt"
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm trixie\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" | $sudo tee "$list" >/dev/null
    $sudo apt-get update -qq
  fi
  (cd "$sources" && apt-get source --download-only -qq \
     qt6-base/trixie qt6-svg/trixie simdjson/bookworm 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  for f in "$qtbase_tarball" "$qtsvg_tarball" "$simdjson_tarball"; do
    [ -f "$sources/$f" ] || { echo "Could not fetch $f from Debian's source packages" >&2; exit 1; }
  done
}

# A run that stopped part of the way (a failed step, a restart) goes on in
# the same work folder; ninja picks up where it stopped.
unpack() {
  [ -f "$work/.unpacked" ] && [ "$(cat "$work/.unpacked")" = "$windows_qt_recipe" ] && return
  rm -rf "$work" && mkdir -p "$work"
  tar -C "$work" -xf "$sources/$qtbase_tarball"
  tar -C "$work" -xf "$sources/$qtsvg_tarball"
  tar -C "$work" -xf "$sources/$simdjson_tarball"
  # Debian's source drops the Wintab headers the Windows platform plug-in
  # includes; Wine's headers describe the same interface but lean on two
  # of Wine's own macros, and Qt names the calling convention as Wintab's
  # own headers do.
  local wintab="$work/qtbase-everywhere-src-$qt_version/src/3rdparty/wintab"
  mkdir -p "$wintab"
  for h in wintab.h pktdef.h; do
    { echo '#ifndef WINELIB_NAME_AW'
      echo '#  define WINELIB_NAME_AW(name) name##W'
      echo '#  define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;'
      echo '#endif'
      echo '#ifndef API'
      echo '#  define API WINAPI'
      echo '#endif'
      cat "/usr/include/wine/wine/windows/$h"; } > "$wintab/$h"
  done
  cat > "$wintab/qt_attribution.json" <<'JSON'
{
    "Id": "wintab",
    "Name": "Wintab API headers (from Wine)",
    "QDocModule": "qtgui",
    "QtUsage": "Used in the Windows platform plugin for tablet input.",
    "License": "GNU Lesser General Public License v2.1 or later",
    "LicenseId": "LGPL-2.1-or-later",
    "Copyright": "Copyright (C) 1991-1998 by LCS/Telegraphics, Copyright (C) 2002 Patrik Stridvall"
}
JSON
  echo "$windows_qt_recipe" > "$work/.unpacked"
}

# Linux Qt tools of the same version (moc, rcc, uic, ...) that the cross
# build runs; its libraries serve nothing else.
build_host_tools() {
  [ -f "$host_qt/.complete" ] && return
  log "Building Qt $qt_version host tools into $host_qt"
  cmake -S "$work/qtbase-everywhere-src-$qt_version" -B "$work/host" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$host_qt" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_xcb=OFF -DFEATURE_testlib=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_glib=OFF -DFEATURE_icu=OFF >"$work/host.log"
  cmake --build "$work/host" --parallel "$jobs" >>"$work/host.log"
  cmake --install "$work/host" >>"$work/host.log"
  echo done > "$host_qt/.complete"
}

build_target_qt() {
  log "Cross-building qtbase $qt_version for $windows_triplet into $windows_qt"
  rm -rf "$windows_qt" && mkdir -p "$windows_qt"
  # Qt records its toolchain file; a copy inside the cache outlives any checkout.
  cp "$here/mingw-toolchain.cmake" "$windows_qt/mingw-toolchain.cmake"
  # MinGW's GCC 12 stops with an internal error on -fstack-clash-protection
  # (SEH unwind info); Windows probes every new stack page itself anyway.
  # Qt's -fstack-protector-strong needs the same flag on its link lines.
  # OpenGL stays as Qt builds it for Windows (loaded when a window asks for
  # it, which the editor's never do): without it the platform plug-in of
  # 6.8 does not compile. Accessibility is off: Qt 6.8's UI Automation code needs interfaces
  # (ISelectionProvider and later) that bookworm's MinGW-w64 10 headers lack,
  # and one of those headers names a parameter `new`.
  # Print support is on: the program listing prints (the host tools need none).
  local stack_protector_links=()
  for kind in SHARED MODULE EXE; do
    stack_protector_links+=("-DCMAKE_${kind}_LINKER_FLAGS=-fstack-protector-strong")
  done
  local bundled=()
  for lib in zlib png jpeg pcre2 harfbuzz freetype doubleconversion libb2; do
    bundled+=("-DFEATURE_system_$lib=OFF")
  done
  cmake -S "$work/qtbase-everywhere-src-$qt_version" -B "$work/qtbase" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$windows_qt/mingw-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$windows_qt" -DQT_HOST_PATH="$host_qt" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=ON \
    -DFEATURE_opengl=ON -DFEATURE_vulkan=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_stack_clash_protection=OFF -DFEATURE_accessibility=OFF \
    "${bundled[@]}" \
    "${stack_protector_links[@]}" >"$work/qtbase.log"
  cmake --build "$work/qtbase" --parallel "$jobs" >>"$work/qtbase.log"
  cmake --install "$work/qtbase" >>"$work/qtbase.log"

  log "Cross-building qtsvg $qt_version"
  "$windows_qt/bin/qt-cmake" -S "$work/qtsvg-everywhere-src-$qt_version" -B "$work/qtsvg" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    "${stack_protector_links[@]}" >"$work/qtsvg.log"
  cmake --build "$work/qtsvg" --parallel "$jobs" >>"$work/qtsvg.log"
  cmake --install "$work/qtsvg" >>"$work/qtsvg.log"

  log "Cross-building simdjson $simdjson_version"
  cmake -S "$work/simdjson-$simdjson_version" -B "$work/simdjson" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$windows_qt/mingw-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$windows_qt" \
    -DBUILD_SHARED_LIBS=OFF -DSIMDJSON_DEVELOPER_MODE=OFF >"$work/simdjson.log"
  cmake --build "$work/simdjson" --parallel "$jobs" >>"$work/simdjson.log"
  cmake --install "$work/simdjson" >>"$work/simdjson.log"
}

start=$(date +%s)
fetch_sources
unpack
build_host_tools
build_target_qt
echo "$windows_qt_recipe" > "$windows_qt/.complete"
rm -rf "$work"
log "Qt for Windows ready in $windows_qt ($(( ($(date +%s) - start) / 60 )) min)"
