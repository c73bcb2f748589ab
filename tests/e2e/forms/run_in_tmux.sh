#!/usr/bin/env bash
# Starts wingbook in a fresh folder holding only DEFAULTS.DAT, inside a detached 80 x 25 tmux
# session: past the splash to the empty log, Ins opens the entry form, a blank company opens the
# (empty) airline list where the first company is added and picked, the flight is completed and
# shows in the log with its total. The menu word Quit ends the run; a second run shows the
# flight again. Exit 77 (skipped) without tmux.
set -u
program=$1
defaults=$2
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }

work=$(mktemp -d)
sock="wbforms-$$"
t() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { t kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- screen"; t capture-pane -p -t app 2>/dev/null
  exit 1
}
screen() { t capture-pane -p -t app; }
# Waits (at most 5 s) until the screen shows $1.
expect_text() {
  for _ in $(seq 1 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "the screen never showed '$1'"
}
expect_no_text() {
  for _ in $(seq 1 100); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  fail "the screen still shows '$1'"
}
click() {
  t send-keys -t app -l $'\e[<0;'"$2;$1"'M'
  t send-keys -t app -l $'\e[<0;'"$2;$1"'m'
}
keys() { t send-keys -t app "$@"; }
typed() { t send-keys -t app -l "$1"; }
start() {
  rm -f "$work/status"
  t new-session -d -s app -x 80 -y 25 -c "$work" \
    "'$program' 2>>'$work/stderr'; echo \$? >'$work/status.new'; mv '$work/status.new' '$work/status'" ||
    fail "tmux could not start"
  t set-option -t app remain-on-exit on >/dev/null
}
wait_end() {
  # The exit status comes from a file: tmux marks a pane dead before it records the status.
  for _ in $(seq 1 100); do
    [[ -f $work/status ]] && break
    sleep 0.05
  done
  [[ $(cat "$work/status" 2>/dev/null) == 0 ]] ||
    fail "$1 did not end the run with status 0: '$(cat "$work/status" 2>/dev/null)'"
  t kill-session -t app
}

cp "$defaults" "$work/"
cd "$work" || exit 1
start

expect_text "Press Enter or Click Ok"
keys Enter
expect_text "Date      Company"
keys IC
expect_text "This table is empty."
keys IC
expect_text "Record will be Added"
expect_text "Flight Date"
typed "03/04/92"; keys Enter
typed "aa"; keys Enter
keys Enter                      # no company: the list opens, empty
expect_text "Change  Delete  Help"
keys IC                         # a key at the empty list brings its notice
expect_text "This table is empty."
keys IC
expect_text "Airline"
typed "Delta"; keys Enter       # the first company
expect_no_text "This table is empty."
keys Enter                      # picked
expect_no_text "Change  Delete  Help "
typed "bos"; keys Enter
typed "lax"; keys Enter
typed "1250"; keys Enter
typed "500"; keys Enter
keys Enter                      # Air
keys Enter                      # Posted: Yes; the record is written
expect_no_text "Flight Date"
expect_text "03/04/92  Delta"
expect_text "1,750"
screen | grep -F "03/04/92" | grep -qF "BOS    LAX" || fail "the log row lacks its airports"

click 1 70                      # the menu word Quit
wait_end "Quit"
[[ -s $work/FLIGHTS.DAT && -s $work/AIRLINES.DAT ]] || fail "the data files are missing"

start
expect_text "Press Enter or Click Ok"
keys Enter
expect_text "03/04/92  Delta"
expect_text "1,750"
click 1 70
wait_end "Quit after the restart"
[[ -s $work/stderr ]] && fail "wingbook wrote to stderr: $(cat "$work/stderr")"
echo "ok"
