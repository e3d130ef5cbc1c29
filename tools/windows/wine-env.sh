# The Wine world the Windows build runs in (sourced, not run), given
# $windows_build, the cross build's folder, and versions.sh already sourced:
# a prefix of the build's own, a Chinese Windows (code page 936) that reads
# the build's UTF-8 Unix paths, and the Qt and MinGW libraries on the PATH.
# Call wine_ready once before the programs run.

wine64_program=/usr/lib/wine/wine64
export WINEPREFIX="$windows_build/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# A zh_CN.UTF-8 locale of the build's own, so that no system locale has to
# be installed: Wine takes its code page and its path encoding from it.
export LOCPATH="$windows_build/locale"
# (Until wine_ready has made it, bash itself cannot take the locale; it is
# the Windows programs that need it.)
{ export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8; } 2>/dev/null

mingw_runtime_dirs() {
  local gcc_dir
  gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
  echo "$gcc_dir" /usr/x86_64-w64-mingw32/lib
}

windows_path_of() { printf 'Z:%s' "${1//\//\\}"; }

wine_search_path=""
for dir in "$windows_qt/bin" $(mingw_runtime_dirs); do
  wine_search_path+="$(windows_path_of "$dir");"
done
export WINEPATH="$wine_search_path"

wine_ready() {
  if [ ! -f "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$LOCPATH"
    localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8" 2>/dev/null \
      || [ -f "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ] \
      || { echo "localedef could not make zh_CN.UTF-8 (Debian package locales)" >&2; return 1; }
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine64_program" wineboot -i >/dev/null 2>&1
    # A new prefix goes on setting itself up after wineboot returns; a
    # window opened meanwhile may never show. Wait for it to finish.
    wineserver -w
  fi
  small_disk_ready
  # Programs started in parallel before the server runs hang: start it
  # first, and keep it until wine_done (one that runs already will do).
  wineserver -p 2>/dev/null || true
}

wine_done() {
  wineserver -k 2>/dev/null || true
  small_disk_done
}

# A disk of 1 MB that the save tests fill to see a full disk's failure:
# a small file system mounted in the build's folder, where this machine lets
# us mount one (as root); elsewhere those tests say they were skipped.
small_disk="$windows_build/small-disk"
small_disk_ready() {
  mkdir -p "$small_disk"
  if mountpoint -q "$small_disk" \
     || { [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=1m corvane-small-disk "$small_disk" 2>/dev/null; }; then
    export CORVANE_SMALL_DISK_FOLDER="$(windows_path_of "$small_disk")"
  fi
}
small_disk_done() {
  if mountpoint -q "$small_disk" 2>/dev/null; then
    umount "$small_disk" 2>/dev/null || true
  fi
}
