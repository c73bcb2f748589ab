#!/usr/bin/env bash
# One trip through everything, as a user would take it, in a detached 80 x 25 tmux session:
# `wingbook --new` makes a log folder (three unposted entries are laid in), wingbook starts in it
# from another folder, a flight is added with a new company, its date pasted from the calendar
# and its miles from the calculator; two entries are tagged and posted; the new one is changed;
# All Companies goes to the screen and to a CSV file; Quit; a restart shows the log as left.
# Afterwards the CSV and a report run by tablix on the files alone show every change.
# Exit 77 (skipped) without tmux.
set -u
program=$1
tablix=$2
make_log=$3
work=$(mktemp -d)
sock="wbtrip-$$"
. "$(dirname "$0")/../app_in_tmux.sh"

keys() { t send-keys -t app "$@"; }
typed() { t send-keys -t app -l "$1"; }
log=$work/log
"$program" --new "$log" | grep -q "Made a new log folder in $log" || fail "--new did not say so"
(cd "$log" && "$make_log") || fail "the starting log could not be written"
# Started from $work with the folder on the command line: the log's files stay in $log.
start_in_log() { start_app "$program" "$log"; }
start_in_log

expect_text "Press Enter or Click Ok"
keys Enter
expect_text "03/01/26  United"

# A flight with a company the list does not hold yet.
keys IC
expect_text "Record will be Added"
typed "04/10/26"
keys F8                         # the calendar opens on the typed date
expect_text "April 2026"
keys Right Enter                # one day on, pasted with Enter
expect_no_text "April 2026"
expect_text "Flight Date  04/11/26"
typed "dl"; keys Enter
keys Enter                      # no company: the list opens, empty
expect_text "Add  Change  Delete  Help"
expect_text "This table is empty."   # the empty list asks at once
keys IC
typed "Delta"; keys Enter       # the new company
expect_no_text "This table is empty."
keys Enter                      # picked
expect_text "Airline Delta"
typed "atl"; keys Enter
typed "bos"; keys Enter
keys F9
expect_text "priNt"
typed "900+46="
expect_text "946.00"
typed "p"                       # Paste: the result and Enter into Miles
expect_no_text "priNt"
expect_text "Miles       946"
keys Enter                      # Bonus 0
keys Enter                      # Air
keys Enter                      # Posted: Yes; the record is written
expect_no_text "Record will be Added"
expect_text "04/11/26  Delta            ATL    BOS         946      0          946"

# The two American entries tagged and posted.
keys Home; keys C-t; keys C-t
expect_text "1,000   √"
keys M-p
expect_no_text "√"

# The new entry changed: its miles.
keys C-NPage; keys Enter
expect_text "Record will be Changed"
keys Enter Enter Enter Enter Enter    # date, program, company (listed now), from, to
typed "1046"; keys Enter
keys F2                         # Ctrl-Enter: write the record
expect_no_text "Record will be Changed"
expect_text "04/11/26  Delta            ATL    BOS       1,046      0        1,046"

# All Companies on the screen, then to a CSV file.
keys M-r
expect_text "Unposted Miles-Selected"
keys Enter                      # All Companies
expect_text " Printer "
keys Enter                      # Screen
expect_text "line 1 of"
keys End                        # the grand total closes the report
expect_text "All programs"
screen | grep -F "All programs" | grep -F "5,367" | grep -qF "6,267" ||
  fail "the report's grand total is not 5,367 + 900 = 6,267"
keys Escape
expect_text "04/11/26  Delta"
keys M-r
expect_text "Unposted Miles-Selected"
keys Enter
expect_text " Printer "
keys Down Down Enter            # File
expect_text "Report file name: REPORT.TXT"
typed "trip.csv"; keys Enter
expect_text "trip.csv ("        # where the report went, before the log comes back
expect_text "Any key goes back."
keys Enter
expect_text "04/11/26  Delta"
click 1 70                      # Quit
expect_end "Quit"

start_in_log
expect_text "Press Enter or Click Ok"
keys Enter
expect_text "04/11/26  Delta            ATL    BOS       1,046      0        1,046"
expect_text "01/05/26  American"
click 1 70
expect_end "Quit after the restart"
[[ -s $work/stderr ]] && fail "wingbook wrote to stderr: $(cat "$work/stderr")"

# The files: everything in the log folder, nothing in the folder it was started from.
for f in FLIGHTS.DAT AIRLINES.DAT CITIES.DAT COLOR.DAT trip.csv; do
  [[ -f $log/$f ]] || fail "$f is not in the log folder"
done
[[ -z $(ls "$work" | grep -v '^log$\|^stderr$\|^status$') ]] || fail "files outside the log folder"
csv=$(tr -d '\r' <"$log/trip.csv")
for row in "01/05/2026,AA,A,American,JFK,LAX,2475,500,Y" "02/10/2026,AA,A,American,LAX,ORD,1000,0,Y" \
           "03/01/2026,UA,A,United,ORD,BOS,846,400,N" "04/11/2026,DL,A,Delta,ATL,BOS,1046,0,Y"; do
  grep -qxF "$row" <<<"$csv" || fail "trip.csv lacks '$row':"$'\n'"$csv"
done
[[ $(wc -l <<<"$csv") == 5 ]] || fail "trip.csv has other rows:"$'\n'"$csv"
# Unposted Miles-All by tablix alone, on the files as wingbook left them: only United.
printf 'D=DBS00001.DEF\r\nR=RPT00003.DEF\r\nO=S\r\n' >"$log/UNPOSTED.ARF"
report=$(cd "$log" && "$tablix" A=UNPOSTED.ARF </dev/null) || fail "tablix failed: $report"
grep -F "All unposted miles" <<<"$report" | grep -qF "1,246" || fail "unposted report:"$'\n'"$report"
grep -qF "American" <<<"$report" && fail "posted entries in the unposted report"
echo "ok"
