#!/usr/bin/env bash
# Draws each of the three benchmark charts at 600 dpi in a process of its own and prints its
# wall time, peak memory and PNG size: the figures to set beside those of other plotting tools.
#   bench/charts/measure_charts.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-3}
tool="$build/bench/charts/metaweave-draw-chart"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
printf '%-10s %10s %12s %10s\n' chart "best s" "peak MB" "PNG MB"
for chart in all_plot lollplot violin; do
  best=""
  peak=0
  for _ in $(seq "$runs"); do
    stats=$(/usr/bin/time -f '%e %M' "$tool" "$chart" "$out/$chart.png" 600 2>&1 >/dev/null | tail -1)
    t=${stats% *}
    kb=${stats#* }
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
    if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
  done
  size=$(stat -c %s "$out/$chart.png")
  awk -v c="$chart" -v t="$best" -v kb="$peak" -v b="$size" \
    'BEGIN { printf "%-10s %10s %12.1f %10.2f\n", c, t, kb / 1024, b / 1e6 }'
done
