#!/usr/bin/env bash
# Starts wingbook on a small log in a fresh folder, inside a detached 80 x 25 tmux session:
# Reports -> All Companies -> Screen shows tablix's viewer with the log's grand total, Esc there
# brings the log back as it was; a report definition that tablix refuses shows its message, alone
# on an empty screen, until Enter, and Wingbook then tells the status it ended with. Then a
# wingbook without tablix beside it (nor on PATH) says so in the stop box, and Enter goes back to
# the log. Exit 77 (skipped) without tmux.
set -u
program=$1
make_log=$2
defaults=$3
work=$(mktemp -d)
sock="wbreports-$$"
. "$(dirname "$0")/../app_in_tmux.sh"

keys() { t send-keys -t app "$@"; }
lay_out_folder "$defaults"
printf 'TITLE "Broken"\nFILE FLI\nCOLUMN "No such" @s3 FLI:NOSUCH\n' >RPT00001.DEF.bad
"$make_log" || fail "the log could not be written"
start_app "$program"

expect_text "Press Enter or Click Ok"
keys Enter
expect_text "01/05/26  American"
before=$(screen)

click 1 42                      # the word Reports
expect_text "Unposted Miles-Selected"
keys Enter                      # All Companies
expect_text " Printer "
keys Enter                      # Screen
expect_text "All programs                  4,321          900        5,221"
expect_text "line 1 of"
keys Escape
expect_text "01/05/26  American"
[[ $(screen) == "$before" ]] || fail "the log did not come back as it was"
[[ $(head -c 14 SPECS.ARF) == "D=DBS00001.DEF" ]] || fail "SPECS.ARF was not written"

click 1 70                      # Quit
expect_end "Quit"

# A report definition that tablix refuses: its message stays on the terminal until Enter. Here
# the program's stderr is the terminal, as it is for a user.
cp RPT00001.DEF.bad RPT00001.DEF
rm -f "$work/status"
t new-session -d -s app -x 80 -y 25 -c "$work" "'$program'; echo \$? >'$work/status'" ||
  fail "tmux could not start"
expect_text "Press Enter or Click Ok"
keys Enter
expect_text "01/05/26  American"
before=$(screen)
# Twice: each time the message stands alone at the foot of an empty screen, the first one gone.
for run in 1 2; do
  click 1 42
  expect_text "Unposted Miles-Selected"
  keys Enter
  expect_text " Printer "
  keys Enter
  expect_text "tablix: RPT00001.DEF line 3: unknown field FLI:NOSUCH"
  expect_text "Press Enter to go back."
  shown=$(screen)
  [[ $(sed -n 24p <<<"$shown") == "tablix: RPT00001.DEF line 3: unknown field FLI:NOSUCH"* &&
     $(sed -n 25p <<<"$shown") == "Press Enter to go back."* &&
     -z $(head -n 23 <<<"$shown" | tr -d ' \n') ]] ||
    fail "run $run: tablix's message is not alone on an empty screen"
  keys Enter
  expect_text "TABLIX ended with status 1"   # and Wingbook tells how it ended
  keys Enter
  expect_no_text "TABLIX ended with status 1"
  expect_text "01/05/26  American"
  [[ $(screen) == "$before" ]] || fail "the log did not come back as it was after the failure"
done
rm RPT00001.DEF
click 1 70
expect_end "Quit after a failed report"

# The same program alone in a folder of its own: no report writer beside it.
mkdir "$work/alone"
cp "$program" "$work/alone/wingbook"
PATH=/usr/bin:/bin start_app "$work/alone/wingbook"
expect_text "Press Enter or Click Ok"
keys Enter
expect_text "01/05/26  American"
click 1 42
expect_text "Unposted Miles-Selected"
keys Enter
expect_text " Printer "
keys Enter
expect_text "TABLIX was not found"
keys Enter
expect_no_text "TABLIX was not found"
expect_text "01/05/26  American"
click 1 70
expect_end "Quit after the stop box"
[[ -s $work/stderr ]] && fail "wingbook wrote to stderr: $(cat "$work/stderr")"
echo "ok"
