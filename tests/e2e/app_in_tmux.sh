# Shared by the end-to-end checks that drive the real wingbook in a detached 80 x 25 tmux
# session named "app": sourced after `work` (a fresh folder) and `sock` (the tmux socket name)
# are set. Every wait is bounded (5 s); the exit status comes from a file, because tmux marks a
# pane dead before it records the status.
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }

t() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { t kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- screen"; t capture-pane -p -t app 2>/dev/null
  exit 1
}
screen() { t capture-pane -p -t app; }
# Waits until the screen shows $1.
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
# Starts the program ($1, with the arguments that follow) in the folder; its exit status goes to
# $work/status when it ends.
start_app() {
  local command="'$1'"
  shift
  for arg in "$@"; do command+=" '$arg'"; done
  rm -f "$work/status"
  t new-session -d -s app -x 80 -y 25 -c "$work" \
    "$command 2>>'$work/stderr'; echo \$? >'$work/status.new'; mv '$work/status.new' '$work/status'" ||
    fail "tmux could not start"
  t set-option -t app remain-on-exit on >/dev/null
}
app_ended() { [[ -f $work/status ]]; }
# Waits for the end of the run and checks its status is 0; $1 says what should have ended it.
expect_end() {
  for _ in $(seq 1 100); do
    app_ended && break
    sleep 0.05
  done
  [[ $(cat "$work/status" 2>/dev/null) == 0 ]] ||
    fail "$1 did not end the run with status 0: '$(cat "$work/status" 2>/dev/null)'"
  t kill-session -t app
}
# Lays DEFAULTS.DAT ($1) and, when a help folder ($2) is given, the help files into the fresh
# folder, and goes there.
lay_out_folder() {
  cp "$1" "$work/" || fail "no DEFAULTS.DAT at $1"
  [[ -n ${2:-} ]] && cp "$2"/*.HLP "$work/" 2>/dev/null
  cd "$work" || exit 1
}
# Types text and then presses Enter.
enter() {
  t send-keys -t app -l "$1"
  t send-keys -t app Enter
}
