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
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }

work=$(mktemp -d)
sock="wbapp-$$"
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
# An SGR mouse press and release of the left button at a 1-based row and column.
click() {
  t send-keys -t app -l $'\e[<0;'"$2;$1"'M'
  t send-keys -t app -l $'\e[<0;'"$2;$1"'m'
}

cp "$defaults" "$work/"
cp "$helpdir"/*.HLP "$work/" 2>/dev/null
cd "$work" || exit 1
t new-session -d -s app -x 80 -y 25 -c "$work" \
  "'$program' 2>'$work/stderr'; echo \$? >'$work/status.new'; mv '$work/status.new' '$work/status'" ||
  fail "tmux could not start"
t set-option -t app remain-on-exit on >/dev/null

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
[[ -f $work/status ]] && fail "a click beside Ok ended the run"
expect_text "Press Enter or Click Ok"

# A click on the Ok button is Ctrl-Enter: the splash ends and the log shows; it is empty, so a
# key at its bar offers to add the first record.
click 16 39
expect_no_text "Press Enter or Click Ok"
expect_text "Date      Company"
t send-keys -t app Enter
expect_text "This table is empty."
t send-keys -t app Escape
for _ in $(seq 1 100); do
  [[ -f $work/status ]] && break
  sleep 0.05
done
[[ $(cat "$work/status" 2>/dev/null) == 0 ]] ||
  fail "Esc on the empty log did not end the run with status 0: '$(cat "$work/status" 2>/dev/null)'"
[[ -s $work/stderr ]] && fail "wingbook wrote to stderr: $(cat "$work/stderr")"
echo "ok"
