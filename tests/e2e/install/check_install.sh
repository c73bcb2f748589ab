#!/usr/bin/env bash
# Installs the build ($1) into a scratch prefix and checks the layout, --help (and -h, within 80
# columns), --version and --new of the installed programs. They run with no terminal at all: the
# options must not need one, nor write a control sequence.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/wingbook bin/tablix share/man/man1/wingbook.1.gz share/man/man1/tablix.1.gz \
         share/wingbook/DEFAULTS.DAT share/wingbook/DBS00001.DEF share/wingbook/RPT00001.DEF \
         share/wingbook/RPT00005.DEF share/wingbook/WINGHELP.HLP share/wingbook/MTCALC.HLP \
         share/wingbook/MTCAL.HLP share/wingbook/AIRPORTS.DAT share/doc/wingbook/copyright; do
  [[ -f $prefix/$f ]] || fail "not installed: $f"
done

no_controls() { ! grep -q $'\e' <<<"$1" || fail "$2 wrote a control sequence"; }
for prog in wingbook tablix; do
  out=$("$prefix/bin/$prog" --help </dev/null 2>&1) || fail "$prog --help failed"
  grep -q "Usage:" <<<"$out" || fail "$prog --help: $out"
  grep -q -- "-h, --help" <<<"$out" || fail "$prog --help does not name -h"
  wide=$(awk 'length > 80' <<<"$out")
  [[ -z $wide ]] || fail "$prog --help is wider than 80 columns: $wide"
  [[ $("$prefix/bin/$prog" -h </dev/null 2>&1) == "$out" ]] || fail "$prog -h differs from --help"
  no_controls "$out" "$prog --help"
  out=$("$prefix/bin/$prog" --version </dev/null 2>&1) || fail "$prog --version failed"
  [[ $out =~ ^$prog\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$prog --version: $out"
done

# The installed program finds the airport table beside it.
out=$("$prefix/bin/wingbook" --distance JFK LAX </dev/null 2>&1) || fail "--distance failed: $out"
[[ $out == *$'\n'"2475 miles" ]] || fail "--distance JFK LAX: $out"

status=0
"$prefix/bin/wingbook" --bogus </dev/null >/dev/null 2>&1 || status=$?
[[ $status == 2 ]] || fail "an unknown option ended with $status, not 2"

log=$prefix/logs/2026
out=$("$prefix/bin/wingbook" --new "$log" </dev/null) || fail "--new failed"
grep -q "Made a new log folder in $log" <<<"$out" || fail "--new said: $out"
for f in DEFAULTS.DAT DBS00001.DEF RPT00001.DEF RPT00005.DEF; do
  cmp -s "$prefix/share/wingbook/$f" "$log/$f" || fail "--new did not copy $f"
done
touch "$log/FLIGHTS.DAT"
if "$prefix/bin/wingbook" --new "$log" </dev/null >/dev/null 2>&1; then
  fail "--new accepted a folder that holds a log"
fi

status=0
err=$("$prefix/bin/wingbook" "$prefix/missing" </dev/null 2>&1 >/dev/null) || status=$?
[[ $status == 1 && $err == *"wingbook --new"* ]] || fail "a missing folder: $status '$err'"
echo "installed layout and command lines ok"
