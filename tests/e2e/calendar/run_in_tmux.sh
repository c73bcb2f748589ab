#!/usr/bin/env bash
# Starts wingbook on an empty log in a detached 80 x 25 tmux session, opens the entry form for
# the first record, and F8 there: the calendar opens on today (the field is empty), F1 shows its
# own help, and Enter types today's date into the date field. Exit 77 (skipped) without tmux.
set -u
program=$1
defaults=$2
helpdir=$3
work=$(mktemp -d)
sock="wbcal-$$"
. "$(dirname "$0")/../app_in_tmux.sh"

lay_out_folder "$defaults" "$helpdir"
today=$(date +%m/%d/%y)
start_app "$program"

expect_text "Press Enter or Click Ok"
t send-keys -t app Enter
expect_text "Date      Company"
expect_text "This table is empty."
t send-keys -t app IC
expect_text "Flight Date"

t send-keys -t app F8
expect_text "Su   Mo   Tu   We   Th   Fr   Sa"
t send-keys -t app F1
expect_text "The blinking day is the date that Enter places"
t send-keys -t app Escape
expect_no_text "The blinking day"
expect_text "Su   Mo   Tu   We   Th   Fr   Sa"
t send-keys -t app Enter
expect_no_text "Su   Mo   Tu"
expect_text "Flight Date  $today"
[[ -s $work/stderr ]] && fail "wingbook wrote to stderr: $(cat "$work/stderr")"
echo "ok"
