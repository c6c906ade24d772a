#!/usr/bin/env bash
# The HMDB lookup of 1,000, 10,000 and 100,000 accessions against a sample site that answers
# each page with 404 at once, each in a process of its own: the time to the first request, the
# whole run's wall time and the peak memory, which should all grow linearly with the list.
#   bench/runs/measure_long_list.sh [BUILD_DIR] [COUNTS...]
set -euo pipefail
build=${1:-build}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 100000)
tool="$build/bench/runs/long_list_bench"
for count in "${counts[@]}"; do
  "$tool" "$count"
done
