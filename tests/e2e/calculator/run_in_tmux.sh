#!/usr/bin/env bash
# Starts wingbook in a fresh folder holding only DEFAULTS.DAT and the help files, inside a
# detached 80 x 25 tmux session, and adds the first log entry: the company is added through the
# company list on the way, then F9 opens the calculator on the Miles field, 1250 + 500 = is
# typed, a click on Paste types 1,750.00 and Enter into the field, and a click on Ok writes the
# record: the log shows 1,750 miles. Exit 77 (skipped) without tmux.
set -u
program=$1
defaults=$2
helpdir=$3
work=$(mktemp -d)
sock="wbcalc-$$"
. "$(dirname "$0")/../app_in_tmux.sh"

lay_out_folder "$defaults" "$helpdir"
start_app "$program"

expect_text "Press Enter or Click Ok"
t send-keys -t app Enter
expect_text "Date      Company"
expect_text "This table is empty."
t send-keys -t app IC
expect_text "Record will be Added"
enter "03/04/92"
enter "aa"
# No company is listed yet: the empty list opens to pick one, and Ins adds it.
t send-keys -t app Enter
expect_text "Add  Change  Delete  Help"
expect_text "This table is empty."
t send-keys -t app IC
expect_text "Airline"
enter "Delta"
expect_no_text "This table is empty."
t send-keys -t app Enter
expect_text "Airline Delta"
enter "bos"
enter "lax"

t send-keys -t app F9
expect_text "priNt"
t send-keys -t app -l "1250+500="
expect_text "1,750.00"
# The Paste button (calculator window row 14, columns 27 to 33; the window at row 5, column 21).
click 18 49
expect_no_text "priNt"
expect_text "Miles     1,750"
# The form's Ok button.
click 19 30
expect_no_text "Record will be Added"
expect_text "03/04/92  Delta            BOS    LAX       1,750      0        1,750"
# The word Quit on the menu line ends the run.
click 1 71
expect_end "Quit"
[[ -s $work/stderr ]] && fail "wingbook wrote to stderr: $(cat "$work/stderr")"
echo "ok"
