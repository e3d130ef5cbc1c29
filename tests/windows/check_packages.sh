#!/usr/bin/env bash
# What a Windows user downloads, tried under Wine as the user would:
#   bash check_packages.sh BUILD_FOLDER DIST_FOLDER VERSION COMPANY
# The portable zip, unpacked into a folder named in Chinese, runs with the
# DLLs it brings (none from the build machine's Qt) and keeps its settings
# beside the program. The installer installs for the user and for all users:
# the program, a Start-menu entry and the .bvx file type that opens a file in
# the editor as a double-click does; its uninstaller removes all that and
# leaves the user's projects and settings where they are.
# Exit 0: passed; 1: failed; 77: skipped, no X server could be started here.
windows_build=$1
dist=$2
version=$3
company=$4
. "$(dirname "${BASH_SOURCE[0]}")/wine_display.sh"

name="Corvane3-$version"
zip_file="$dist/$name-win64.zip"
setup_file="$dist/$name-setup.exe"
[ -s "$zip_file" ] || fail "no $zip_file"
[ -s "$setup_file" ] || fail "no $setup_file"
display_start
unset WINEPATH # only what the packages bring

# leave: end the editor as a user does, through its exit question if it asks.
leave() {
  local main
  main=$(window_of "$main_title") || exit 1
  xdotool key alt+F4
  asked_or_ended() { shown 提示 || ended; }
  wait_until 30 "the exit question or the end" asked_or_ended
  if ! ended; then
    window_of 提示 >/dev/null || exit 1
    xdotool key Return
  fi
  wait_until 30 "the program to end" ended
  wait "$app_pid" || fail "the program ended with exit status $?"
}

# ---- the portable zip ---------------------------------------------------
step="the zip, unpacked into a folder named in Chinese"
downloads="$scratch/下载 文件"
mkdir -p "$downloads"
unzip -q "$zip_file" -d "$downloads" || fail "cannot unpack $zip_file"
portable="$downloads/$name"
for f in Corvane3.exe platforms/qwindows.dll translations/qtbase_zh_CN.qm; do
  [ -f "$portable/$f" ] || fail "the zip has no $name/$f"
done
start_shown zip "$portable/Corvane3.exe"
leave
[ -s "$portable/Corvane3.ini" ] || fail "the portable program wrote no Corvane3.ini beside itself"
say "the zip's program ran from $(basename "$downloads")/$name, settings beside it"

# ---- the installer ----------------------------------------------------------
reg_value() { # reg_value KEY [VALUE]: the value's data, empty when absent
  local args=(/ve)
  [ $# -gt 1 ] && args=(/v "$2")
  "$wine64_program" reg query "$1" "${args[@]}" 2>/dev/null | tr -d '\r' \
    | awk -F'    ' 'NF >= 4 && $3 ~ /^REG_/ { print $4; exit }'
}
unix_path() { "$wine64_program" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
start_menu_entry() { # start_menu_entry ROOT: the entry's file, found under ROOT
  find "$WINEPREFIX/drive_c/$1" -path '*Start Menu/Programs/Corvane3.lnk' 2>/dev/null | head -n 1
}

# install_and_remove MODE ROOT_KEY START_MENU_ROOT
install_and_remove() {
  local mode=$1 root=$2 menu_root=$3
  step="install ($mode)"
  "$wine64_program" "$setup_file" /S "/$mode" >"$scratch/setup-$mode.log" 2>&1 \
    || fail "the installer failed ($?)"
  local dir
  dir=$(reg_value "$root\\Software\\$company\\Corvane3" InstallDir)
  [ -n "$dir" ] || fail "the installer recorded no InstallDir under $root"
  local installed
  installed=$(unix_path "$dir")
  [ -f "$installed/Corvane3.exe" ] && [ -f "$installed/uninstall.exe" ] \
    || fail "no Corvane3.exe and uninstall.exe in $dir"
  [ -f "$installed/platforms/qwindows.dll" ] || fail "no plug-ins in $dir"
  [ -n "$(start_menu_entry "$menu_root")" ] || fail "no Start-menu entry under $menu_root"
  [ "$(reg_value "$root\\Software\\Classes\\.bvx")" = Corvane3.Project ] \
    || fail ".bvx is not registered under $root"
  local command
  command=$(reg_value "$root\\Software\\Classes\\Corvane3.Project\\shell\\open\\command")
  [ "$command" = "\"$dir\\Corvane3.exe\" \"%1\"" ] || fail "the .bvx command is $command"
  [ -n "$(reg_value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane3" UninstallString)" ] \
    || fail "no entry in the list of installed programs"
  say "installed for $mode in $dir"

  # A double-click on a .bvx file: the shell runs the type's open command
  # with the file's name for %1. (Wine 8's own shell does not read types
  # registered for one user, which Windows' does: the command is run here as
  # the shell would run it.) The file is no project, so the editor's message
  # shows that it got the file.
  step="a .bvx file opened from the desktop ($mode)"
  mkdir -p "$scratch/工程"
  echo "not a project" >"$scratch/工程/笔记.bvx"
  start_windows open "$installed/Corvane3.exe" "$(windows_path_of "$scratch/工程/笔记.bvx")"
  wait_until 60 "the editor's message about 笔记.bvx" shown 提示
  window_of 提示 >/dev/null || exit 1
  xdotool key Return
  wait_until 10 "the message to close" gone 提示
  leave

  # The user's own files in the program's folder stay when it is removed.
  step="uninstall ($mode)"
  echo '{"format": "bvx", "version": 1, "columns": [], "rows": []}' >"$installed/我的工程.bvx"
  echo "[CalcFrm_Properties]" >>"$installed/Corvane3.ini"
  "$wine64_program" "$installed/uninstall.exe" /S "/$mode" >"$scratch/uninstall-$mode.log" 2>&1
  removed() { [ ! -e "$installed/uninstall.exe" ] && [ ! -e "$installed/Corvane3.exe" ]; }
  wait_until 60 "the uninstaller to remove the program" removed
  sleep 1
  local left
  left=$(cd "$installed" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
  [ "$left" = "./Corvane3.ini ./我的工程.bvx " ] || fail "after uninstalling, $dir holds: $left"
  [ -z "$(start_menu_entry "$menu_root")" ] || fail "the Start-menu entry is still there"
  [ -z "$(reg_value "$root\\Software\\Classes\\.bvx")" ] || fail ".bvx is still registered"
  [ -z "$(reg_value "$root\\Software\\Classes\\Corvane3.Project\\shell\\open\\command")" ] \
    || fail "the file type is still registered"
  [ -z "$(reg_value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane3" UninstallString)" ] \
    || fail "still in the list of installed programs"
  rm -rf "$installed"
  say "uninstalled for $mode: the user's project and settings kept"
}

install_and_remove CurrentUser HKCU users
install_and_remove AllUsers HKLM ProgramData
echo "check_packages: PASS"
