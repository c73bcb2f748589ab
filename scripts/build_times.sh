#!/usr/bin/env bash
# Lists the slowest steps of the last build in a build folder (default build/release), from
# ninja's own log: seconds, then the output. A step that ccache answered shows its short time.
#   ./scripts/build_times.sh [BUILD_DIR] [COUNT]
set -euo pipefail
dir=${1:-build/release}
count=${2:-10}
log="$dir/.ninja_log"
[[ -f $log ]] || { echo "build_times: no $log (build with -G Ninja first)" >&2; exit 1; }
# Each line: start ms, end ms, mtime, output, hash. A rebuilt output appears again: keep the last.
# A unity batch (Unity/unity_N_cxx.cxx.o) is followed by the names of the files it compiles.
awk -F'\t' 'NR > 1 { took[$4] = ($2 - $1) / 1000 } END { for (o in took) printf "%7.1f s  %s\n", took[o], o }' "$log" |
  sort -rn | head -n "$count" |
  while read -r secs unit output; do
    files=
    if [[ $output == */Unity/*.cxx.o && -f $dir/${output%.o} ]]; then
      files=$(sed -n 's|^#include ".*/\([^/]*\)"$|\1|p' "$dir/${output%.o}" | paste -sd ' ' -)
    fi
    printf '%7s %s  %s%s\n' "$secs" "$unit" "$output" "${files:+  ($files)}"
  done
