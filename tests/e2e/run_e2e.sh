#!/usr/bin/env bash
# The editor on a real X server, worked from outside with real mouse and key
# events, as a user works it:
#   bash run_e2e.sh PATH/TO/Corvane3 PATH/TO/e2e_probe ARTIFACT_DIR
# A copy of the program runs from a scratch folder, so that its settings file
# lands there and the test starts with none. Screenshots go to ARTIFACT_DIR.
# Files are dragged onto the editor with e2e_drag, found beside e2e_probe.
# Exit 0: passed; 1: failed; 77: skipped, no X server could be started here.
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: bash run_e2e.sh CORVANE3 E2E_PROBE ARTIFACT_DIR" >&2
  exit 2
fi
program=$1
probe=$2
artifacts=$3

SKIP=77
step="start-up"
fail() { echo "FAIL [$step]: $*" >&2; exit 1; }
say() { echo "e2e: $*"; }

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: no X server can be started here (Xvfb is not installed; Debian package xvfb)"
  exit $SKIP
fi
for tool in xdotool:xdotool xwininfo:x11-utils twm:twm; do
  command -v "${tool%%:*}" >/dev/null 2>&1 \
    || fail "${tool%%:*} is missing (Debian package ${tool##*:}); bash tools/setup.sh installs it"
done
[ -x "$program" ] || fail "no program at $program"
[ -x "$probe" ] || fail "no e2e_probe at $probe"
drag_tool="$(dirname "$probe")/e2e_drag"
[ -x "$drag_tool" ] || fail "no e2e_drag beside e2e_probe"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvane-e2e.XXXXXX") || fail "cannot make a scratch folder"
xvfb_pid="" wm_pid="" app_pid="" drag_pid="" expect_end=0

stop() { # stop PID: end one process we started, and reap it
  local pid=$1
  [ -n "$pid" ] || return 0
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
  return 0
}
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  stop "$drag_pid"
  stop "$app_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  if [ $status -ne 0 ] && [ $status -ne $SKIP ]; then
    for log in app drag wm xvfb; do
      [ -s "$scratch/$log.log" ] && { echo "--- $log.log"; tail -n 20 "$scratch/$log.log"; } >&2
    done
  fi
  rm -rf "$scratch"
  exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# wait_until SECONDS WHAT COMMAND...: poll COMMAND every tenth of a second.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local tries=$((seconds * 10))
  for _ in $(seq "$tries"); do
    "$@" && return 0
    [ -z "$app_pid" ] || [ "$expect_end" = 1 ] || kill -0 "$app_pid" 2>/dev/null \
      || fail "the program ended unexpectedly while waiting for $what"
    sleep 0.1
  done
  fail "timed out after ${seconds}s waiting for $what"
}

# --- the X server, a window manager for the close box, the program ----------
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
# The editor's recovery copies go to the user's data folder: one of its own.
export XDG_DATA_HOME="$scratch/data"
recovery_copies() { find "$scratch/data" -name '*.bvx' 2>/dev/null | wc -l; }
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() { [ -s "$scratch/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
for _ in $(seq 100); do display_known && break; sleep 0.1; done
if ! [ -s "$scratch/display" ]; then
  echo "SKIP: no X server can be started here (Xvfb did not start: $(tail -n 1 "$scratch/xvfb.log" 2>/dev/null))"
  exit $SKIP
fi
export DISPLAY=":$(head -n 1 "$scratch/display")"
export QT_QPA_PLATFORM=xcb # ctest runs with offscreen; this test wants the real display
say "X server on $DISPLAY"

# twm with one title button, the close box, that sends the window the same
# close request as any desktop's close box does.
cat >"$scratch/twmrc" <<'EOF'
NoDefaults
RandomPlacement
UsePPosition "on"
DecorateTransients
NoGrabServer
RightTitleButton ":xlogo" = f.delete
EOF
LANG=C twm -f "$scratch/twmrc" >"$scratch/wm.log" 2>&1 &
wm_pid=$!
wm_ready() { xdotool search --name '^TWM Icon Manager$' >/dev/null 2>&1; }
wait_until 10 "the window manager (twm) to start" wm_ready

cp "$program" "$scratch/Corvane3" || fail "cannot copy the program"
(cd "$scratch" && exec ./Corvane3) >"$scratch/app.log" 2>&1 &
app_pid=$!

# The main window's title: "Corvane3", or with a file "Corvane3 - NAME.bvx",
# "*" after it while the program has unsaved changes.
main_title='Corvane3( - .+)?'
visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shown() { [ -n "$(visible "$1")" ]; }
gone() { [ -z "$(visible "$1")" ]; }
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended unexpectedly"; }
focused_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# window_of CAPTION: wait for the window and give it the keyboard focus by
# pointing at it, as focus follows the mouse under twm.
window_of() {
  wait_until 15 "a window captioned \"$1\"" shown "$1"
  local id
  id=$(visible "$1")
  xdotool mousemove --window "$id" 20 10
  wait_until 10 "the keyboard focus on \"$1\"" focused_on "$id"
  echo "$id"
}

rows_are() { [ "$("$probe" rows "$main" 2>/dev/null)" = "$1" ]; }
expect_rows() {
  local n=$1
  for _ in $(seq 100); do rows_are "$n" && return 0; alive; sleep 0.1; done
  fail "the grid shows $("$probe" rows "$main" 2>/dev/null) rows, expected $n"
}

screenshot() { # screenshot WINDOW NAME
  "$probe" grab "$1" "$artifacts/$2.png" 2>/dev/null || fail "cannot take screenshot $2"
  say "screenshot $artifacts/$2.png"
}

mkdir -p "$artifacts" || fail "cannot make $artifacts"
rm -f "$artifacts"/*.png

step="main window"
main=$(window_of Corvane3) || exit 1
layout=$("$probe" layout 2>/dev/null) || fail "e2e_probe cannot lay out the main window"
at() { awk -v k="$1" '$1 == k { print $2, $3 }' <<<"$layout"; }
read -r delay_x delay_y <<<"$(at delay_button)"
read -r row1_x row1_y <<<"$(at row1)"
[ -n "$delay_x" ] && [ -n "$row1_y" ] || fail "e2e_probe gave no layout: $layout"
expect_rows 0

click_delay() { xdotool mousemove --window "$main" "$delay_x" "$delay_y" click 1; }

# A typed delay, confirmed with Enter, becomes the first row.
step="delay typed and Enter"
click_delay
dialog=$(window_of 延时等待) || exit 1
xdotool key ctrl+a
xdotool type --delay 20 1500
xdotool key Return
wait_until 10 "the delay dialog to close on Enter" gone 延时等待
expect_rows 1

# Esc leaves the program as it was.
step="delay typed and Esc"
click_delay
dialog=$(window_of 延时等待) || exit 1
xdotool key ctrl+a
xdotool type --delay 20 77
screenshot "$dialog" delay-dialog
xdotool key Escape
wait_until 10 "the delay dialog to close on Esc" gone 延时等待

# A double-click on the first row edits it, which it only does on a row.
step="double-click on row 1"
xdotool mousemove --window "$main" "$row1_x" "$row1_y" click --repeat 2 --delay 60 1
window_of 延时等待 >/dev/null || exit 1
xdotool key Escape
wait_until 10 "the edit dialog to close on Esc" gone 延时等待
expect_rows 1

# add_delay MS: a delay typed into its dialog from the toolbar, Enter.
add_delay() {
  click_delay
  window_of 延时等待 >/dev/null || exit 1
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  wait_until 10 "the delay dialog to close on Enter" gone 延时等待
}

step="second delay"
add_delay 250
expect_rows 2
alive
screenshot "$main" main-window-with-rows

# Rows through the X clipboard and back out by undo: a click on the first
# row, Ctrl+C, Ctrl+V (after the last row), Ctrl+Z, Ctrl+Y, Ctrl+Z.
step="copy, paste, undo"
xdotool mousemove --window "$main" "$row1_x" "$row1_y" click 1
xdotool key ctrl+c
xdotool key ctrl+v
expect_rows 3
xdotool key ctrl+z
expect_rows 2
xdotool key ctrl+y
expect_rows 3
xdotool key ctrl+z
expect_rows 2
alive

# --- project files from the desktop ------------------------------------------
# write_project FILE N: a project of N delays, as the editor writes one.
write_project() {
  local file=$1 n=$2 i sep=""
  {
    printf '{"format": "bvx", "version": 1,\n'
    printf ' "columns": ["CmdID", "ObjectID", "CmdCaption", "CmdColor", "Value", "Value2", "Value3"],\n'
    printf ' "rows": [\n'
    for i in $(seq "$n"); do
      printf '%s  [7, 0, "[延时=%dms]", null, %d, 0, 0]' "$sep" "$i" "$i"
      sep=$',\n'
    done
    printf '\n ]}\n'
  } >"$file"
}
# drop_on_grid FILE: drag FILE from a window of another program, as from a
# file manager, and let go of it over the grid. Sets `taken` to what the
# editor took the drop as (copy, move or ignore).
drop_on_grid() {
  "$drag_tool" "$1" >"$scratch/drag.out" 2>"$scratch/drag.log" &
  drag_pid=$!
  local source
  source=$(window_of e2e-drag) || exit 1
  xdotool mousemove --window "$source" 60 40 mousedown 1
  sleep 0.3
  # Through a few places, as a hand moves, so every window on the way sees it.
  for step in 1 2 3; do
    xdotool mousemove --window "$main" $((row1_x + 40 * step)) $((row1_y + 30 * step))
    sleep 0.2
  done
  sleep 0.5 # the editor's answer to the last position, on a busy machine too
  xdotool mouseup 1
  drag_ended() { ! kill -0 "$drag_pid" 2>/dev/null; }
  wait_until 10 "the drag to end" drag_ended
  wait "$drag_pid"
  drag_pid=""
  taken=$(cat "$scratch/drag.out")
}

# A project file dropped on the grid replaces the rows, as 打开工程 does; the
# file is copied, never moved.
step="drop a project file"
write_project "$scratch/三行.bvx" 3
drop_on_grid "$scratch/三行.bvx"
[ "$taken" = copy ] || fail "the editor took the drop as \"$taken\", not as a copy"
expect_rows 3
[ -s "$scratch/三行.bvx" ] || fail "the dropped project file is gone"

# A dropped file that is no project: the open's message, the rows unchanged.
step="drop a file that is no project"
echo "just some notes" >"$scratch/notes.txt"
drop_on_grid "$scratch/notes.txt"
[ "$taken" = copy ] || fail "the editor took the drop as \"$taken\", not as a copy"
message=$(window_of 提示) || exit 1
screenshot "$message" dropped-file-refused
xdotool key Return
wait_until 10 "the message to close" gone 提示
expect_rows 3

# The drop that opened was one step: Ctrl+Z in the grid brings back the two
# rows from before it.
step="undo the dropped project"
xdotool mousemove --window "$main" "$row1_x" "$row1_y" click 1
xdotool key ctrl+z
expect_rows 2

# The close box: the decoration's rightmost square button around the
# window, found anew for each window the editor shows.
find_close_box() {
  local frame
  frame=$(xwininfo -id "$main" -tree | awk '/Parent window id:/ { print $4 }')
  [ -n "$frame" ] || fail "the main window has no frame from the window manager"
  read -r box_x box_y <<<"$(xwininfo -id "$frame" -tree | awk -v client="$main" '
    $NF ~ /^\+-?[0-9]+\+-?[0-9]+$/ && $1 != sprintf("0x%x", client) {
      split($(NF-1), g, /[x+]/); split($NF, a, /\+/)
      if (g[1] == g[2] && (best == "" || a[2] > bx)) { best = $1; bx = a[2]; by = a[3]; w = g[1] }
    }
    END { if (best != "") print bx + int(w / 2), by + int(w / 2) }')"
  [ -n "$box_x" ] || fail "no close box found on the main window's frame"
}
find_close_box
click_close() { xdotool mousemove "$box_x" "$box_y" click 1; }

step="close box, Cancel"
click_close
question=$(window_of 提示) || exit 1
screenshot "$question" exit-question
xdotool key Escape # the box's Cancel
wait_until 10 "the question to close on Cancel" gone 提示
alive
shown "$main_title" || fail "the main window went away although the user cancelled"
[ -e "$scratch/Corvane3.ini" ] && fail "the settings file was written before the program ended"

step="close box, OK"
click_close
window_of 提示 >/dev/null || exit 1
expect_end=1
xdotool key Return # OK, the box's default button
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_until 15 "the program to end after OK" ended
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with exit status $status"
[ -s "$scratch/Corvane3.ini" ] || fail "Corvane3.ini was not written beside the program"
say "exit status 0, $(basename "$scratch")/Corvane3.ini written ($(wc -c <"$scratch/Corvane3.ini") bytes)"

# --- a file named on the command line, as a file manager starts the editor ---
start_with() { # start_with FILE: the editor with FILE as its one argument (none if empty)
  (cd "$scratch" && exec ./Corvane3 ${1:+"$1"}) >>"$scratch/app.log" 2>&1 &
  app_pid=$!
  expect_end=0
}
end_editor() { expect_end=1; stop "$app_pid"; app_pid=""; }

step="start with a project file"
start_with "$scratch/三行.bvx"
main=$(window_of 'Corvane3 - 三行\.bvx') || exit 1
expect_rows 3

# Killed after an edit, the editor offers the edit back at the next start.
step="killed after an edit"
add_delay 4321
expect_rows 4
shown 'Corvane3 - 三行\.bvx\*' || fail "the title has no mark after an edit"
copy_written() { [ "$(recovery_copies)" = 1 ]; }
wait_until 20 "the recovery copy to be written" copy_written
expect_end=1
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""

step="restore after the kill"
start_with ""
offer=$(window_of 提示) || exit 1
screenshot "$offer" recovery-offer
xdotool key Return # 恢复, the box's default button
wait_until 10 "the offer to close" gone 提示
main=$(window_of 'Corvane3 - 三行\.bvx\*') || exit 1
expect_rows 4

step="clean exit after the restore"
find_close_box
click_close
window_of 提示 >/dev/null || exit 1
expect_end=1
xdotool key Return
wait_until 15 "the program to end after OK" ended
wait "$app_pid"
app_pid=""
[ "$(recovery_copies)" = 0 ] || fail "the recovery copy outlived a clean exit"

step="start with a file that is no project"
start_with "$scratch/notes.txt"
message=$(window_of 提示) || exit 1
shown Corvane3 || fail "the message came without the editor behind it"
main=$(visible Corvane3)
xdotool key Return
wait_until 10 "the message to close" gone 提示
expect_rows 0
alive
end_editor

echo "e2e: PASS"
