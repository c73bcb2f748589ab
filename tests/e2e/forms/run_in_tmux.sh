#!/usr/bin/env bash
# Starts wingbook in a fresh folder holding only DEFAULTS.DAT, inside a detached 80 x 25 tmux
# session: past the splash to the empty log, Ins opens the entry form, a blank company opens the
# (empty) airline list where the first company is added and picked, the flight is completed and
# shows in the log with its total. The menu word Quit ends the run; a second run shows the
# flight again. Exit 77 (skipped) without tmux.
set -u
program=$1
defaults=$2
work=$(mktemp -d)
sock="wbforms-$$"
. "$(dirname "$0")/../app_in_tmux.sh"

keys() { t send-keys -t app "$@"; }
typed() { t send-keys -t app -l "$1"; }
lay_out_folder "$defaults"
start_app "$program"

expect_text "Press Enter or Click Ok"
keys Enter
expect_text "Date      Company"
expect_text "This table is empty."   # the empty log asks at once
keys IC
expect_text "Record will be Added"
expect_text "Flight Date"
typed "03/04/92"; keys Enter
typed "aa"; keys Enter
keys Enter                      # no company: the list opens, empty
expect_text "Change  Delete  Help"
expect_text "This table is empty."   # the empty list asks at once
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
expect_end "Quit"
[[ -s $work/FLIGHTS.DAT && -s $work/AIRLINES.DAT ]] || fail "the data files are missing"

start_app "$program"
expect_text "Press Enter or Click Ok"
keys Enter
expect_text "03/04/92  Delta"
expect_text "1,750"
click 1 70
expect_end "Quit after the restart"
[[ -s $work/stderr ]] && fail "wingbook wrote to stderr: $(cat "$work/stderr")"
echo "ok"
