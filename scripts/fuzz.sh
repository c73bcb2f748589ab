#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build in turn, each for the same time:
#   fuzz.sh BUILD_DIR [DURATION]
# DURATION is seconds, or a number with s, m or h: 20 (the default, as the checks run them),
# 10m, 1h. A target that fails stops the run with its status; its crashing input is left in the
# current folder, as libFuzzer leaves it.
set -euo pipefail
dir=$1
duration=${2:-20}
case $duration in
  *h) seconds=$((${duration%h} * 3600)) ;;
  *m) seconds=$((${duration%m} * 60)) ;;
  *s) seconds=${duration%s} ;;
  *) seconds=$duration ;;
esac
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || {
  echo "fuzz: '$duration' is no duration (seconds, or a number with s, m or h)" >&2
  exit 2
}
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
