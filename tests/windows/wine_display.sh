# The Windows program on a real X server under Wine, for the scripts of this
# folder (sourced, not run). Given $windows_build, the cross build's folder,
# it sets up Wine as tools/windows/wine-env.sh does, starts Xvfb and a small
# window manager, and offers ways to wait for windows and to end what was
# started. A script calls display_start once; its EXIT trap calls
# display_stop. Exit 0: passed; 1: failed; 77: skipped, no X server here.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
. "$top/tools/windows/versions.sh"
. "$top/tools/windows/wine-env.sh"

SKIP=77
step="start-up"
fail() { echo "FAIL [$step]: $*" >&2; exit 1; }
say() { echo "$(basename "$0" .sh): $*"; }

scratch=$(mktemp -d "$windows_build/wine-display.XXXXXX") || fail "cannot make a scratch folder"
xvfb_pid="" wm_pid="" app_pid="" started_pids=""

display_stop() {
  local status=$?
  trap - EXIT INT TERM
  # Under Wine a Windows program is a process of its own: end each we
  # started that still runs, then the window manager and the X server.
  for pid in $started_pids $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  if [ $status -ne 0 ] && [ $status -ne $SKIP ]; then
    for log in "$scratch"/*.log; do
      [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; } >&2
    done
  fi
  rm -rf "$scratch"
  exit $status
}

# wait_until SECONDS WHAT COMMAND...: poll COMMAND every tenth of a second.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out after ${seconds}s waiting for $what"
}

display_start() {
  trap display_stop EXIT
  trap 'exit 1' INT TERM
  for tool in Xvfb:xvfb xdotool:xdotool twm:twm; do
    command -v "${tool%%:*}" >/dev/null 2>&1 || {
      echo "SKIP: ${tool%%:*} is missing (Debian package ${tool##*:})"
      exit $SKIP
    }
  done
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$scratch/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null && break
    sleep 0.1
  done
  if ! [ -s "$scratch/display" ]; then
    echo "SKIP: no X server can be started here (Xvfb did not start)"
    exit $SKIP
  fi
  export DISPLAY=":$(head -n 1 "$scratch/display")"
  printf 'NoDefaults\nRandomPlacement\nUsePPosition "on"\nDecorateTransients\nNoGrabServer\n' >"$scratch/twmrc"
  LANG=C LC_ALL=C twm -f "$scratch/twmrc" >"$scratch/wm.log" 2>&1 &
  wm_pid=$!
  wm_ready() { xdotool search --name '^TWM Icon Manager$' >/dev/null 2>&1; }
  wait_until 10 "the window manager (twm)" wm_ready
  wine_ready || fail "Wine could not be set up"
  say "X server on $DISPLAY"
}

# The visible windows of the Windows programs Wine runs, captioned or not.
program_windows() { xdotool search --onlyvisible --classname '\.exe$' 2>/dev/null | sort; }
# visible CAPTION: the largest visible window of that caption (Wine gives a
# program's small helper windows its main window's caption too).
visible() {
  local id best="" area=0
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    if [ $((WIDTH * HEIGHT)) -gt $area ]; then
      area=$((WIDTH * HEIGHT))
      best=$id
    fi
  done
  echo "$best"
}
shown() { [ -n "$(visible "$1")" ]; }
# The main window's title: "Corvane3", or with a file "Corvane3 - NAME.bvx",
# "*" after it while the program has unsaved changes.
main_title='Corvane3( - .+)?'
gone() { [ -z "$(visible "$1")" ]; }
focused_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# window_of CAPTION: wait for the window and give it the keyboard focus.
window_of() {
  # The first program in a new Wine prefix takes a while to show anything.
  wait_until 120 "a window captioned \"$1\"" shown "$1"
  local id
  id=$(visible "$1")
  focus_on "$id" "\"$1\""
  echo "$id"
}

# focus_on WINDOW WHAT: the keyboard to WINDOW. The focus follows the mouse
# under twm, when the pointer comes into a window: it leaves for the
# screen's last corner, which no window covers, and comes back, a few times
# while a new window settles; then the window is given the focus outright.
focus_on() {
  local try
  for try in 1 2 3 4 5; do
    xdotool mousemove 1279 1023
    sleep 0.2
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$1" $((${WIDTH:-40} / 2)) $((${HEIGHT:-20} / 2))
    [ $try -gt 3 ] && xdotool windowfocus "$1" 2>/dev/null
    for _ in $(seq 20); do
      focused_on "$1" && return 0
      sleep 0.1
    done
  done
  fail "timed out waiting for the keyboard focus on $2"
}

# start_windows LOG PROGRAM.exe [ARGUMENTS...]: a Windows program in the
# background, from the folder it is in; sets app_pid.
start_windows() {
  local log=$1 program=$2
  shift 2
  (cd "$(dirname "$program")" && exec "$wine64_program" "$program" "$@") >>"$scratch/$log.log" 2>&1 &
  app_pid=$!
  started_pids+=" $app_pid"
}
ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# start_shown LOG PROGRAM.exe [ARGUMENTS...]: start_windows until its main
# window "Corvane3" shows. Now and then the first program Wine starts on a
# new X server never maps its window; a second start does.
start_shown() {
  local try
  for try in 1 2; do
    start_windows "$@"
    for _ in $(seq 450); do
      shown "$main_title" && return 0
      sleep 0.1
    done
    say "no window after 45s, starting the program again"
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  done
  fail "no window captioned \"Corvane3\" after two starts"
}

# rows_in FILE: how many program rows a saved project holds.
rows_in() { grep -c '^ *\[[0-9]' "$1" 2>/dev/null || echo 0; }
