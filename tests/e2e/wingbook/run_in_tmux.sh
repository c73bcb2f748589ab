#!/usr/bin/env bash
# Starts wingbook in a fresh folder holding only DEFAULTS.DAT and the help files, inside a
# detached 80 x 25 tmux session, and drives it with real terminal input: F1 and Esc on the
# splash, a raw SGR mouse click beside the Ok button (nothing happens), then one on it (the
# splash ends, the empty log offers its first record, and Esc there ends the run). Exit 77
# (skipped) without tmux.
set -u
program=$1
defaults=$2
helpdir=$3
work=$(mktemp -d)
sock="wbapp-$$"
. "$(dirname "$0")/../app_in_tmux.sh"

lay_out_folder "$defaults" "$helpdir"
start_app "$program"

expect_text "Press Enter or Click Ok"
for f in CITIES.DAT FLIGHTS.DAT AIRLINES.DAT COLOR.DAT; do
  [[ -f $work/$f ]] || fail "$f was not created"
done

# F1 shows the help window over the splash, Esc closes it.
t send-keys -t app F1
expect_text "Esc: close"
t send-keys -t app Escape
expect_no_text "Esc: close"

# A click on the prompt is a click on nothing: the splash stays.
click 17 30
sleep 0.3
app_ended && fail "a click beside Ok ended the run"
expect_text "Press Enter or Click Ok"

# A click on the Ok button is Ctrl-Enter: the splash ends and the log shows; it is empty, so it
# offers to add the first record at once.
click 16 39
expect_no_text "Press Enter or Click Ok"
expect_text "Date      Company"
expect_text "This table is empty."
t send-keys -t app Escape
expect_end "Esc on the empty log"
[[ -s $work/stderr ]] && fail "wingbook wrote to stderr: $(cat "$work/stderr")"

# A plain folder: the data files are made, the program stops for want of DEFAULTS.DAT, and once
# the shell has the terminal back one line says how to make the folder a log.
rm -f "$work"/*
start_app "$program"
expect_text "DEFAULTS"
t send-keys -t app Enter
for _ in $(seq 1 100); do
  app_ended && break
  sleep 0.05
done
app_ended || fail "the stop box for DEFAULTS.DAT did not end the run"
grep -qF "wingbook --new ." "$work/stderr" || fail "no hint on stderr: '$(cat "$work/stderr")'"
echo "ok"
