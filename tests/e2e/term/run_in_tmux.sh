#!/usr/bin/env bash
# Starts the terminal probe in a detached 80 x 25 tmux session, types real escape sequences into
# it (tmux's own encodings of modified function keys, raw bytes, an SGR mouse click) and checks
# what it decoded, then that it gave the terminal back when it ended and when it was killed.
# Exit 77 (skipped) without tmux.
set -u
probe=$1
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }

work=$(mktemp -d)
sock="wbterm-$$"
log="$work/log"
t() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { t kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- probe log"; cat "$log" 2>/dev/null
  echo "--- probe stderr"; cat "$work/stderr" 2>/dev/null
  exit 1
}
# Waits (at most 5 s) until the log has a line that is exactly $1.
expect_line() {
  for _ in $(seq 1 100); do
    grep -qxF -- "$1" "$log" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no line '$1'"
}
pane() { t display-message -p -t probe "$1"; }
# Waits (at most 5 s) until the pane's format $1 reads $2.
expect_pane() {
  for _ in $(seq 1 100); do
    [[ $(pane "$1") == "$2" ]] && return 0
    sleep 0.05
  done
  fail "pane $1 is '$(pane "$1")', not '$2'"
}
start_probe() {
  rm -f "$log"
  t new-session -d -s probe -x 80 -y 25 "exec '$probe' '$log' 2>'$work/stderr'" ||
    fail "tmux could not start"
  t set-option -t probe remain-on-exit on >/dev/null
  expect_line ready
}

start_probe
expect_pane '#{alternate_on} #{mouse_sgr_flag} #{mouse_button_flag}' "1 1 1"
t capture-pane -p -t probe | grep -qF "╔══ probe ready ══╗" || fail "screen not drawn"

# Function keys with modifiers as tmux encodes them.
t send-keys -t probe F5;    expect_line "key 3F00"
t send-keys -t probe C-F5;  expect_line "key 6200"
t send-keys -t probe S-F1;  expect_line "key 5400"
t send-keys -t probe M-F2;  expect_line "key 6900"
t send-keys -t probe C-F4;  expect_line "key 6100"
t send-keys -t probe F12;   expect_line "key 8600"
# A Ctrl-letter with its own scan code, Ctrl-PgDn, Shift-Tab, a character outside ASCII.
t send-keys -t probe C-t;   expect_line "key 1414"
t send-keys -t probe C-PageDown; expect_line "key 7600"
t send-keys -t probe BTab;  expect_line "key 0F00"
t send-keys -t probe -l 'é'; expect_line "key 0082"
# The keypad operators, told from the main keys by the application keypad mode.
t send-keys -t probe 'KP*'; expect_line "key 372A"
t send-keys -t probe 'KP+'; expect_line "key 4E2B"
# The Esc key alone: decided by the escape delay.
t send-keys -t probe Escape; expect_line "key 011B"
# Raw bytes: Ctrl-F1 in xterm's CSI form, Ctrl-Enter as modifyOtherKeys sends it, Alt-x.
t send-keys -t probe -H 1b 5b 31 3b 35 50; expect_line "key 5E00"
t send-keys -t probe -H 1b 5b 32 37 3b 35 3b 31 33 7e; expect_line "key 1C0A"
t send-keys -t probe -H 1b 78; expect_line "key 2D00"
# An SGR mouse click with Shift at row 5, column 10: press and release.
t send-keys -t probe -H 1b 5b 3c 34 3b 31 30 3b 35 4d
expect_line "mouse press buttons=1 row=5 col=10 shift=1 flags=22"
t send-keys -t probe -H 1b 5b 3c 30 3b 31 30 3b 35 6d
expect_line "mouse release buttons=0 row=5 col=10 shift=0 flags=20"

# 'q' ends the program: the terminal is given back.
t send-keys -t probe q
expect_line "exit 0"
expect_pane '#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}' "0 0 0"
t kill-session -t probe

# SIGTERM ends it through the exit path, with the terminal restored too.
start_probe
kill -TERM "$(pane '#{pane_pid}')"
expect_line "exit 143"
expect_pane '#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}' "0 0 0"
t kill-session -t probe

# SIGQUIT ends it at once, as its default does, but the terminal still comes back first.
start_probe
kill -QUIT "$(pane '#{pane_pid}')"
expect_pane '#{pane_dead}' "1"
expect_pane '#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}' "0 0 0"
grep -q '^exit' "$log" && fail "a quit signal went through the exit path"
echo "term e2e: all checks passed"
