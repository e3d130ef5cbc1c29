#!/usr/bin/env bash
# Makes the two things a Windows user downloads, from a finished cross build:
#   bash tools/windows/package.sh BUILD_FOLDER DIST_FOLDER
# DIST_FOLDER/Corvane3-<version>-win64.zip  a portable folder: the program,
#     the Qt libraries and plug-ins it loads, the MinGW runtime and Qt's
#     Chinese translation; it runs wherever it is unpacked.
# DIST_FOLDER/Corvane3-<version>-setup.exe  the same folder as an NSIS installer.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
. "$here/versions.sh"
build=$(cd "$1" && pwd)
mkdir -p "$2"
dist=$(cd "$2" && pwd)

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache_value CMAKE_PROJECT_VERSION)
company=$(grep -oP 'set\(CORVANE_COMPANY "\K[^"]+' "$top/CMakeLists.txt")
program="$build/app/Corvane3.exe"
[ -f "$program" ] || { echo "no $program" >&2; exit 1; }

name="Corvane3-$version"
stage="$build/package/$name"
rm -rf "$build/package" && mkdir -p "$stage"

# The plug-ins Qt loads on Windows for this program: the window system, the
# native style, and SVG for the pictures and icons.
plugins=(platforms/qwindows.dll styles/qmodernwindowsstyle.dll
         imageformats/qsvg.dll imageformats/qico.dll iconengines/qsvgicon.dll)

gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
dll_dirs=("$windows_qt/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib)

# Every DLL a file imports that is ours to ship (the system's own are not
# found in these folders and stay out), and what those import in turn.
declare -A shipped=()
ship_imports() {
  local dll found dir
  while read -r dll; do
    [ -n "${shipped[${dll,,}]:-}" ] && continue
    found=""
    for dir in "${dll_dirs[@]}"; do
      [ -f "$dir/$dll" ] && { found="$dir/$dll"; break; }
    done
    [ -n "$found" ] || continue
    shipped[${dll,,}]=1
    cp "$found" "$stage/"
    ship_imports "$found"
  done < <(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p')
}

cp "$program" "$stage/"
ship_imports "$program"
for plugin in "${plugins[@]}"; do
  mkdir -p "$stage/$(dirname "$plugin")"
  cp "$windows_qt/plugins/$plugin" "$stage/$plugin"
  ship_imports "$windows_qt/plugins/$plugin"
done
# What is shipped carries no debugging symbols: a third of the size.
find "$stage" -name '*.dll' -o -name '*.exe' | while read -r binary; do
  x86_64-w64-mingw32-strip --strip-unneeded "$binary"
done
mkdir -p "$stage/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$stage/translations/"

zip_file="$dist/$name-win64.zip"
rm -f "$zip_file"
(cd "$build/package" && zip -qr -9 "$zip_file" "$name")

# The installer's file lists: a File line per file, and for the uninstaller a
# Delete line per file and an RMDir per folder, deepest first.
files="$build/package/files.nsh" unfiles="$build/package/unfiles.nsh"
: >"$files"
: >"$unfiles"
(cd "$stage" && find . -type d | sort) | while read -r d; do
  sub=${d#.}
  echo "SetOutPath \"\$INSTDIR${sub//\//\\}\"" >>"$files"
  (cd "$stage/$d" && find . -maxdepth 1 -type f | sort) | while read -r f; do
    echo "File \"$stage/$d/${f#./}\"" >>"$files"
    echo "Delete \"\$INSTDIR${sub//\//\\}\\${f#./}\"" >>"$unfiles"
  done
done
(cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
  sub=${d#.}
  echo "RMDir \"\$INSTDIR${sub//\//\\}\"" >>"$unfiles"
done
echo 'SetOutPath "$INSTDIR"' >>"$files"

setup_file="$dist/$name-setup.exe"
makensis -V2 -DVERSION="$version" -DCOMPANY="$company" -DFILES="$files" -DUNFILES="$unfiles" \
  -DICON="$top/resources/corvane3.ico" -DOUTFILE="$setup_file" "$here/installer.nsi"

echo "Packages: $zip_file, $setup_file"
