#!/usr/bin/env bash
# Starts wingbook in a fresh folder in a detached 80 x 25 tmux session, clicks "cOlors" on the
# log, picks red for Background (Enter, three times Right, Enter), stores it with Esc and ends
# the program from the notice with Enter; COLOR.DAT then holds 4 in its byte 1, and the next
# start's splash is drawn on red. Exit 77 (skipped) without tmux.
set -u
program=$1
defaults=$2
helpdir=$3
work=$(mktemp -d)
sock="wbcolors-$$"
. "$(dirname "$0")/../app_in_tmux.sh"

lay_out_folder "$defaults" "$helpdir"
start_app "$program"

expect_text "Press Enter or Click Ok"
t send-keys -t app Enter
expect_text "Date      Company"
expect_text "This table is empty."
click 1 53  # outside the empty log's notice: puts it aside
expect_no_text "This table is empty."
click 1 53  # "cOlors"
expect_text "Color Usage Choices"
t send-keys -t app Enter
expect_text "Background Colors"
t send-keys -t app Right Right Right Enter
expect_no_text "Background Colors"
t send-keys -t app Escape
expect_text "Your color changes have been accepted."
t send-keys -t app Enter
expect_end "Enter on the notice"

# Record 1 starts at the header length (offset 28), behind its 5-byte prefix; entry 1 (blue)
# became 4 (red).
header=$(od -An -tu4 -j28 -N4 "$work/COLOR.DAT" | tr -d ' ')
entry1=$(od -An -tu1 -j$((header + 5 + 1)) -N1 "$work/COLOR.DAT" | tr -d ' ')
[[ $entry1 == 4 ]] || fail "COLOR.DAT holds $entry1 for blue, not 4"

# The next start draws the splash's blue background in red (SGR 41 or a red true colour).
start_app "$program"
expect_text "Press Enter or Click Ok"
t capture-pane -e -p -t app | grep -qE $'\e\\[[0-9;]*(41|48;2;170;0;0)[;m]' ||
  fail "the splash is not drawn on red"
t send-keys -t app Enter
expect_text "Date      Company"
t send-keys -t app C-]
expect_end "Ctrl-] on the log"
[[ -s $work/stderr ]] && fail "wingbook wrote to stderr: $(cat "$work/stderr")"
echo "ok"
