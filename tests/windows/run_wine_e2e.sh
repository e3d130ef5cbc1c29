#!/usr/bin/env bash
# The Windows program under Wine on a real X server, worked with real keys as
# a user works it, from folders named in Chinese:
#   bash run_wine_e2e.sh BUILD_FOLDER PROGRAM.exe
# A copy of the program runs from its own folder, so its settings file lands
# there. It opens a project named on its command line, gets one row more
# (copied and pasted), saves through Windows' own save dialog, ends after
# its exit question, and the saved file is opened again and saved once more.
# Exit 0: passed; 1: failed; 77: skipped, no X server could be started here.
windows_build=$1
program=$2
. "$(dirname "${BASH_SOURCE[0]}")/wine_display.sh"

display_start
work="$scratch/运动控制 工程"
folder="$work/编辑器"
mkdir -p "$folder"
cp "$program" "$folder/Corvane3.exe" || fail "cannot copy the program"

# A project of three delays, as the editor writes one.
{
  printf '{"format": "bvx", "version": 1,\n'
  printf ' "columns": ["CmdID", "ObjectID", "CmdCaption", "CmdColor", "Value", "Value2", "Value3"],\n'
  printf ' "rows": [\n'
  printf '  [7, 0, "[延时=1ms]", null, 1, 0, 0],\n  [7, 0, "[延时=2ms]", null, 2, 0, 0],\n'
  printf '  [7, 0, "[延时=3ms]", null, 3, 0, 0]\n ]}\n'
} >"$work/三行.bvx"

# one_more_row_saved_as FROM NAME ROWS: start the editor with FROM, paste a
# copy of its first row, save as NAME beside it and leave through the exit
# question; the saved file must hold ROWS rows.
one_more_row_saved_as() {
  local from=$1 name=$2 rows=$3
  step="start with $(basename "$from")"
  start_shown app "$folder/Corvane3.exe" "$(windows_path_of "$from")"
  local main
  main=$(window_of "$main_title") || exit 1
  # An open makes the first row current; a click below the last row gives
  # the grid the keyboard and leaves the current row where it is.
  step="copy and paste a row"
  local width height
  eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=')"
  width=$WIDTH height=$HEIGHT
  xdotool mousemove --window "$main" $((width / 2)) $((height * 4 / 5)) click 1
  sleep 0.5
  xdotool key ctrl+c
  sleep 0.5
  xdotool key ctrl+v
  sleep 0.5
  step="save as $name"
  xdotool key ctrl+s
  # Windows' save dialog has no caption of its own: it is the program's new
  # window that is large enough to hold a folder's files.
  local before
  before=$(program_windows)
  new_dialog() {
    local id
    for id in $(comm -13 <(echo "$before") <(program_windows)); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
      if [ "${WIDTH:-0}" -gt 300 ] && [ "${HEIGHT:-0}" -gt 200 ]; then
        dialog=$id
        return 0
      fi
    done
    return 1
  }
  wait_until 30 "the save dialog" new_dialog
  # The name field has the keyboard once the dialog has the focus.
  focus_on "$dialog" "the save dialog"
  sleep 0.5
  xdotool type --delay 30 "$name"
  xdotool key Return
  # The dialog starts in the program's working folder, the one it was
  # started from.
  saved() { [ -s "$folder/$name.bvx" ]; }
  wait_until 30 "$name.bvx to be written" saved
  [ "$(rows_in "$folder/$name.bvx")" = "$rows" ] \
    || fail "$name.bvx holds $(rows_in "$folder/$name.bvx") rows, expected $rows"

  step="leave after the exit question"
  focus_on "$main" "the main window"
  xdotool key alt+F4
  window_of 提示 >/dev/null || exit 1
  xdotool key Return
  wait_until 30 "the program to end" ended
  wait "$app_pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "the program ended with exit status $status"
}

one_more_row_saved_as "$work/三行.bvx" four 4
[ -s "$folder/Corvane3.ini" ] || fail "Corvane3.ini was not written beside the program"
say "$(basename "$folder")/Corvane3.ini written ($(wc -c <"$folder/Corvane3.ini") bytes)"
one_more_row_saved_as "$folder/four.bvx" five 5
echo "run_wine_e2e: PASS"
