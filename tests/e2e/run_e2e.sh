#!/usr/bin/env bash
# End-to-end run of the built program on a real X display (Xvfb), driven by
# real keyboard and mouse input through xdotool, with a settings folder of
# its own:
#
#   the configuration with a QMD6634 at B8h, and the Real-Time Polling
#   dialog it brings; the Window menu while no tool window is open; Edit,
#   Register Map on the generic device, a write and a looped read whose
#   histogram shows the value written (under a typed AND mask); Tools,
#   System Initialization, closed and opened again; the Window menu again,
#   now listing both tool windows, and its first entry brought to the
#   front; a message whose whole text is visible; at 10 kbit/s (Tools, Set
#   I2C Bit Rate), a click into the QMD6634's register map and keys typed
#   before and while its activation read shows its progress, all in the
#   boxes, and a Write of what they hold; back at 200 kbit/s, that register
#   map running Read All with loop count 999 to the end, which finds the
#   byte written; its property sheet and its memory editor, each within the
#   screen; Read VBI FIFO's Bytes per Line typed without a message, and
#   refused once when OTHER takes it; then the main window's close box while
#   the tool windows are open, after which the program has ended and
#   "Instance Count" is 0.
#
# The close box: the window manager answers a click on it by sending the
# window a WM_PROTOCOLS / WM_DELETE_WINDOW client message; close_box.py
# sends exactly that message, so the program takes the path a user's click
# takes. No window manager runs; where a window manager would give a window
# the keyboard focus (on a click, or when a window above it closes), the
# script gives it with xdotool. What a box holds is copied (Ctrl+A, Ctrl+C)
# and read from the clipboard by clipboard.py.
#
# Usage: tests/e2e/run_e2e.sh [path/to/lumbra]   (default: build/release/lumbra)
# Needs: xvfb-run (package xvfb), xdotool, python3. Every wait is a bounded
# poll. On failure it prints what it saw (windows, settings, program output)
# and exits 1; every check runs that can, so one run names every fault.
# LUMBRA_E2E_SCREENSHOTS=<folder> keeps the screen at each failure (xwd).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-build/release/lumbra}")
if [ ! -x "$program" ]; then
  echo "e2e: no program at $program" >&2
  exit 2
fi

# A display of its own, on a free display number.
if [ -z "${LUMBRA_E2E_ON_DISPLAY:-}" ]; then
  exec env LUMBRA_E2E_ON_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash "$0" "$program"
fi

readonly kWait=20 # seconds, the longest any single step may take
# The system's python3 (scripts/setup.sh installs it) starts at once; one
# found first on the PATH may be a version manager's wrapper that takes
# seconds to start each time.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
readonly python
readonly kMainTitle="Lumbra Workbench"
readonly kMessage="Click Browse button to select an input CMD file."
# Where the QMD6634's register map has its Address box, in thousandths of
# its width and height.
readonly kAddressBox="235 551"

scratch=$(mktemp -d)
mkdir -p "$scratch/config" "$scratch/work" "$scratch/runtime"
chmod 700 "$scratch/runtime"
settings="$scratch/config/Brelvik/Lumbra.conf"
pid=""
failures=()

finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap finish EXIT

# ------------------------------------------------------------------ report

windows_seen() {
  echo "  windows of the program:"
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    echo "    $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" $(xdotool getwindowgeometry "$w" 2>/dev/null |
      sed -n 's/.*Position: \([^ ]*\).*/at \1/p; s/.*Geometry: \(.*\)/size \1/p' | tr '\n' ' ')"
  done
  echo "  keyboard focus: $(xdotool getwindowfocus 2>/dev/null)"
}

# Records a failed check with what was seen, and goes on. With
# LUMBRA_E2E_SCREENSHOTS naming a folder (and xwd installed), the screen
# is kept there as an XWD image, one per failure.
fail() {
  failures+=("$1")
  echo "FAILED: $1"
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then windows_seen; fi
  if [ -n "${LUMBRA_E2E_SCREENSHOTS:-}" ] && command -v xwd >/dev/null; then
    mkdir -p "$LUMBRA_E2E_SCREENSHOTS"
    xwd -root -silent >"$LUMBRA_E2E_SCREENSHOTS/failure-${#failures[@]}.xwd" 2>/dev/null &&
      echo "  screen: $LUMBRA_E2E_SCREENSHOTS/failure-${#failures[@]}.xwd"
  fi
}

# A step the rest cannot do without: stops the run.
abort() {
  fail "$1"
  summary
}

summary() {
  echo "---- settings file:"
  cat "$settings" 2>/dev/null || echo "(none)"
  echo "---- program output:"
  tail -n 30 "$scratch/lumbra.log" 2>/dev/null
  if ((${#failures[@]})); then
    echo "---- end-to-end run FAILED, ${#failures[@]} check(s):"
    printf '  - %s\n' "${failures[@]}"
    exit 1
  fi
  echo "---- end-to-end run passed"
  exit 0
}

pass() { echo "ok: $1"; }

# --------------------------------------------------------------- helpers

# Polls a command until it succeeds or the time is up.
wait_for() {
  local deadline=$((SECONDS + kWait))
  until "$@"; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.1
  done
}

# Prints the id of the program's visible window whose title matches.
window_named() {
  xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1
}

has_window() { [ -n "$(window_named "$1")" ]; }
no_window() { [ -z "$(window_named "$1")" ]; }

# Waits for a window and puts its id into the named variable.
need_window() {
  local -n id=$1
  id=""
  wait_for has_window "$2" && id=$(window_named "$2")
  [ -n "$id" ] || abort "no window \"$2\" within ${kWait} s"
}

# Gives a window the keyboard focus, as a window manager does on a click.
focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  wait_for focused "$1" || fail "window $1 did not take the keyboard focus"
}
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

visible_ids() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort; }

# After a menu key: prints the id of the popup that opened (a visible
# window that was not there before), or nothing.
new_popup() {
  comm -13 <(printf '%s\n' "$1") <(visible_ids) | head -n 1
}
popup_opened() { [ -n "$(new_popup "$1")" ]; }
popup_closed() { [ "$(visible_ids)" = "$1" ]; }

height_of() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p'; }
width_of() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'; }

setting() { sed -n "s/^$1=//p" "$settings" 2>/dev/null; }
setting_is() { [ "$(setting "$1")" = "$2" ]; }

process_ended() { ! kill -0 "$pid" 2>/dev/null; }

keys() { xdotool key --delay 30 "$@"; }
typed() { xdotool type --delay 30 "$1"; }

# A click on a window that is not active: the window manager raises it,
# gives it the keyboard focus and passes the click on, all at once. The
# place is given in thousandths of the window's width and height.
click_into() {
  local width height
  width=$(width_of "$1")
  height=$(height_of "$1")
  xdotool windowraise "$1" windowfocus "$1" mousemove --window "$1" $((width * $2 / 1000)) \
    $((height * $3 / 1000)) click 1
}

# The text on the clipboard (tests/e2e/clipboard.py asks its owner).
clipboard() { "$python" "$here/clipboard.py" 2>/dev/null; }
# Copies the text of the box with the keyboard focus (Ctrl+A, Ctrl+C) and
# checks it: the clipboard is read until it holds the text or time is up.
box_holds() {
  keys ctrl+a ctrl+c
  clipboard_holds() { [ "$(clipboard)" = "$1" ]; }
  wait_for clipboard_holds "$1"
}

# ------------------------------------------------------------------- run

cd "$scratch/work" || exit 2
env -u LUMBRA_PORT -u LUMBRA_SIM_VCD QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch/config" \
  XDG_RUNTIME_DIR="$scratch/runtime" "$program" >"$scratch/lumbra.log" 2>&1 &
pid=$!
echo "e2e: $program (pid $pid) on display $DISPLAY"

# Start-up: the configuration dialog, its decoder list first in the tab
# order and its OK the default button: the QMD6634 at its first address.
# A decoder brings the Real-Time Polling dialog, whose OK is the default.
need_window config "^Lumbra Configuration$"
wait_for setting_is "Instance%20Count" 1 || fail "\"Instance Count\" is not 1 while the program runs"
focus "$config"
typed "QMD6634"
keys Return
wait_for no_window "^Lumbra Configuration$" || fail "the configuration dialog stayed open after OK"
need_window polling "^Real-Time Polling$"
focus "$polling"
keys Return
need_window main "^$kMainTitle"
wait_for no_window "^Real-Time Polling$" || fail "the Real-Time Polling dialog stayed open after OK"
pass "configuration OK with the QMD6634, main window \"$(xdotool getwindowname "$main")\""

# The Window menu while no tool window is open: there is nothing to list
# (an empty popup has no size, so no window may show), and Escape closes
# it. It must open again later, once there are windows to list.
focus "$main"
before=$(visible_ids)
keys alt+w
sleep 0.3 # nothing to wait for: an empty menu shows nothing
keys Escape
wait_for popup_closed "$before" || fail "the empty Window menu did not close on Escape"
pass "opened the Window menu with no tool window open"

# Edit, Register Map, the second device (the generic I2C device at 0xFC;
# the QMD6634 is the first).
focus "$main"
keys alt+e Return Down Return
need_window regmap "^Generic I2C Register Map$"
pass "register map \"$(xdotool getwindowname "$regmap")\" opened"

# Write 5A to register 10 of slave FC, then read it back with the histogram
# on: slave, address and data edits, Write (Alt+W); Enable and the
# AND mask "1F", Read (Alt+R). The focus starts in the
# slave address edit.
focus "$regmap"
typed "FC"
keys $(printf 'Tab %.0s' {1..10})
typed "10"
keys Tab Tab Tab
typed "5A"
keys alt+w
keys $(printf 'Tab %.0s' {1..9}) space Tab ctrl+a
typed "1F"
keys alt+r
histogram_holds() { grep -q "^1A                 1" "$scratch/work/DATA.TXT" 2>/dev/null; }
if wait_for histogram_holds; then
  pass "wrote 5A to FC:10 and read it back (mask 1F: 1A)"
else
  fail "the read-back histogram does not show 5A AND 1F = 1A; DATA.TXT: $(tr '\r\n' '  ' <"$scratch/work/DATA.TXT" 2>/dev/null)"
fi

# Tools, System Initialization; closed (Alt+C) and opened again.
focus "$main"
keys alt+t Return
need_window sysinit "^System Initialization$"
pass "System Initialization opened"
focus "$sysinit"
keys alt+c
wait_for no_window "^System Initialization$" || fail "System Initialization did not close on Close"
focus "$main"
keys alt+t Return
need_window sysinit "^System Initialization$"
pass "System Initialization opened again after it was closed"

# The Window menu with both tool windows open lists them; its first entry
# (the register map) comes to the front with the keyboard focus.
focus "$main"
before=$(visible_ids)
keys alt+w
if wait_for popup_opened "$before"; then
  popup=$(new_popup "$before")
  if (($(height_of "$popup") >= 2 * 16)); then
    pass "Window menu lists the open tool windows"
  else
    fail "the Window menu opened without its two entries (height $(height_of "$popup"))"
  fi
  keys Return
  if wait_for focused "$regmap"; then
    pass "the Window menu's first entry brought the register map to the front"
  else
    fail "the Window menu's first entry did not activate the register map"
  fi
else
  fail "the Window menu did not open again with tool windows open"
  keys Escape
fi

# A message: PROGRAM (the default button) without a command file. The whole
# text must stand in the window: at least 5 pixels for each character, and
# the window within the screen.
focus "$sysinit"
keys Return
if wait_for has_window "^Lumbra$"; then
  message=$(window_named "^Lumbra$")
  width=$(width_of "$message")
  screen_width=$(xdotool getdisplaygeometry | cut -d' ' -f1)
  if ((width >= 5 * ${#kMessage} && width <= screen_width)); then
    pass "message window $width px wide for ${#kMessage} characters"
  else
    fail "the message window is $width px wide for the ${#kMessage} characters of \"$kMessage\""
  fi
  focus "$message"
  keys Return
  wait_for no_window "^Lumbra$" || fail "the message did not close on Enter"
else
  fail "no message \"$kMessage\" after PROGRAM without a command file"
fi

# Keys typed while the QMD6634's register map reads on a slow bus. Tools,
# Set I2C Bit Rate: its slider has the focus, End is its slowest step
# (10 kbit/s) and Home its fastest (200 kbit/s); Enter is OK. At 10 kbit/s
# the read on activation spends about three seconds on the wire, so its
# progress window opens after its first second and stays a while.
set_bit_rate() {
  local rate
  focus "$main"
  keys alt+t Down Down Down Down Return
  need_window rate "^Set I2C Bit Rate$"
  focus "$rate"
  keys "$1" Return
  wait_for no_window "^Set I2C Bit Rate$" || fail "Set I2C Bit Rate stayed open after OK"
}
set_bit_rate End
focus "$main"
keys alt+e Return Return
need_window qmdmap "^QMD6634PFP \(0xB8\) Register Map$"

# The user clicks into the Address box of the register map, which is not
# the active window: the click activates it, which starts the read, and
# puts the cursor into the box. He types "1" at once, and "A", Tab to Data
# (three tab stops on) and "C3" while the progress window is up. Once it has
# closed, and the window manager has given the register map the keyboard
# back, the boxes hold "1A" and "C3", and Write (Alt+W) writes C3 to
# register 1A: the Read All further on finds it there.
focus "$main"
click_into "$qmdmap" $kAddressBox
typed "1"
progress_window() {
  xdotool search --all --onlyvisible --pid "$pid" --name "^QMD6634PFP \(0xB8\) Register Map$" 2>/dev/null |
    grep -vx "$qmdmap" | head -n 1
}
progress_up() { [ -n "$(progress_window)" ]; }
progress_gone() { ! progress_up; }
if wait_for progress_up; then
  typed "A"
  keys Tab Tab Tab
  typed "C3"
  if progress_up; then
    pass "typed into the register map while its activation read at 10 kbit/s showed its progress"
  else
    fail "the activation read at 10 kbit/s ended before the keys typed during it were sent"
  fi
  wait_for progress_gone || fail "the activation read at 10 kbit/s did not end within ${kWait} s"
else
  fail "the register map's activation at 10 kbit/s opened no progress window within ${kWait} s"
fi
focus "$qmdmap"
if box_holds "C3"; then
  keys shift+Tab shift+Tab shift+Tab
  if box_holds "1A"; then
    pass "the Address and Data boxes hold what was typed before and during the read"
  else
    fail "the Address box holds \"$(clipboard)\", not the \"1A\" typed before and during the read"
  fi
else
  fail "the Data box holds \"$(clipboard)\", not the \"C3\" typed during the read"
fi
no_window "^Lumbra$" || fail "a message came up while the register map read"
keys alt+w
set_bit_rate Home

# The QMD6634's register map: Read All with loop count 999 and the
# histogram on. From the address edit (a click puts the cursor there), ten
# tab stops lead to the loop count and one more to the histogram's Enable;
# Enter is Read All. Every pass read register 00: its line counts 999; and
# register 1A read the C3 written to it.
focus "$qmdmap"
click_into "$qmdmap" $kAddressBox
keys $(printf 'Tab %.0s' {1..10}) ctrl+a
typed "999"
keys Tab space Return
every_pass_read() { grep -Eq $'^00 +[0-9A-F]{2} +999\r$' "$scratch/work/DATA.TXT" 2>/dev/null; }
if wait_for every_pass_read; then
  pass "Read All ran its 999 passes on the QMD6634"
  if grep -Eq $'^1A +C3 +999\r$' "$scratch/work/DATA.TXT"; then
    pass "the Write after the slow read wrote C3 to register 1A"
  else
    fail "register 1A does not hold the C3 written to it; DATA.TXT has $(grep -E '^(01|0A|1A) ' "$scratch/work/DATA.TXT" | tr '\r\n' '  ')"
  fi
else
  fail "Read All with loop count 999 did not end within ${kWait} s; DATA.TXT starts: $(head -c 300 "$scratch/work/DATA.TXT" 2>/dev/null | tr '\r\n' '  ')"
fi
has_window "^QMD6634PFP \(0xB8\) Register Map$" || fail "the QMD6634's register map closed"

# Within the screen: the window's frame from its origin to its far corner.
within_screen() {
  local geometry x y w h sw sh
  geometry=$(xdotool getwindowgeometry "$1" 2>/dev/null)
  x=$(sed -n 's/.*Position: \(-\?[0-9]*\),.*/\1/p' <<<"$geometry")
  y=$(sed -n 's/.*Position: -\?[0-9]*,\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
  w=$(width_of "$1")
  h=$(height_of "$1")
  read -r sw sh < <(xdotool getdisplaygeometry)
  [ -n "$x" ] && [ -n "$h" ] && ((x >= 0 && y >= 0 && x + w <= sw && y + h <= sh))
}
check_within_screen() {
  if within_screen "$2"; then
    pass "$1 within the screen: $(xdotool getwindowgeometry "$2" | tail -n 2 | tr -s ' \n' ' ')"
  else
    fail "$1 does not lie within the screen: $(xdotool getwindowgeometry "$2" | tail -n 2 | tr -s ' \n' ' ')"
  fi
}

# Its property sheet (Edit, Property Sheets, the first device), and its
# memory editor (the register map's "&Edit Indirect Registers").
focus "$main"
keys alt+e Down Return Return
need_window sheet "^QMD6634PFP \(0xB8\) Property Sheets$"
check_within_screen "the QMD6634's property sheet" "$sheet"
focus "$qmdmap"
keys alt+e
need_window memory "^QMD6634PFP \(0xB8\) Edit Indirect Registers$"
check_within_screen "the QMD6634's memory editor" "$memory"

# Read VBI FIFO (Tools, eighth entry): its focus starts in the Bytes per
# Line choices, and Tab leads to the OTHER count. "7", BackSpace and "abc"
# typed there bring no message, and the box holds "abc" (the "7" chose
# OTHER). Shift+Tab and the arrow keys then walk the choices down to OTHER,
# and Space presses it, which takes the count: one message refuses it, and
# once it is closed the box has the keyboard again with its text selected,
# so that what is typed next ("12") replaces it.
focus "$main"
keys alt+t $(printf 'Down %.0s' {1..7}) Return
need_window fifo "^Read VBI FIFO"
focus "$fifo"
keys Tab
typed "7"
keys BackSpace
typed "abc"
if box_holds "abc"; then
  pass "Bytes per Line holds the \"abc\" typed after 7 and BackSpace"
else
  fail "Bytes per Line holds \"$(clipboard)\", not the \"abc\" typed after 7 and BackSpace"
fi
no_window "^Lumbra$" || fail "a message came up while Bytes per Line was typed"
keys shift+Tab $(printf 'Down %.0s' {1..6}) space
if wait_for has_window "^Lumbra$"; then
  messages=$(xdotool search --all --onlyvisible --pid "$pid" --name "^Lumbra$" 2>/dev/null | wc -l)
  ((messages == 1)) || fail "OTHER brought $messages messages for one count it cannot take"
  focus "$(window_named "^Lumbra$")"
  keys Return
  wait_for no_window "^Lumbra$" || fail "the message about Bytes per Line did not close on Enter"
  focus "$fifo"
  typed "12"
  if box_holds "12"; then
    pass "OTHER refused \"abc\" with one message, and Bytes per Line took the keyboard again"
  else
    fail "after the message Bytes per Line does not have the keyboard with its text selected (it copies \"$(clipboard)\")"
  fi
else
  fail "OTHER took the count \"abc\" without a message"
fi

# The close box of the main window with the tool windows still open.
has_window "Register Map$" && has_window "^System Initialization$" ||
  fail "a tool window closed before the main window's close box"
"$python" "$here/close_box.py" "$main" || fail "the close box could not be clicked"
if wait_for process_ended; then
  wait "$pid" 2>/dev/null
  status=$?
  pid=""
  if ((status == 0)); then
    pass "the program ended after the close box"
  else
    fail "the program ended with status $status after the close box"
  fi
  wait_for setting_is "Instance%20Count" 0 || fail "\"Instance Count\" is $(setting "Instance%20Count"), not 0, after the close box"
else
  fail "the program still runs ${kWait} s after the main window's close box"
  setting_is "Instance%20Count" 0 || fail "\"Instance Count\" is $(setting "Instance%20Count"), not 0, after the close box"
fi

summary
