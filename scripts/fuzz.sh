#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds each: fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
dir=$1
seconds=${2:-20}
shopt -s nullglob
found=0
for target in "$dir"/fuzz/fuzz_*; do
  [[ -x $target && -f $target ]] || continue
  found=1
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="$(dirname "$0")/../fuzz/seeds/${name#fuzz_}"
  [[ -d $seeds ]] && cp -r "$seeds"/. "$corpus"/
  echo "fuzz: $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus" 2>&1 | tail -n 3
  rm -rf "$corpus"
done
((found)) || echo "fuzz: no targets built"
