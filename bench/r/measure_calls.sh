#!/usr/bin/env bash
# A 200-accession demo lookup from R beside the same from Python and from metaweave-cli: wall
# time and peak memory of each whole process, and of loading the package or module alone.
#   bench/r/measure_calls.sh [BUILD]     (BUILD: the build folder, build by default)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PYTHONPATH=$build/python R_LIBS=$build/R/library METAWEAVE_NO_CACHE=1 QT_QPA_PLATFORM=offscreen
cli=$build/app/cli/metaweave-cli

source "$(dirname "$0")/../measure_common.sh"
write_demo_ids "$work/ids.csv"

row() { printf '  %-34s %6.2f s  %7d kB\n' "$1" "$2" "$3"; }

echo "200 demo accessions, lookup hmdb (least of 5, whole process):"
read -r wall peak < <(best "$cli" --demo lookup hmdb --ids "$work/ids.csv" --out "$work/cli")
row "metaweave-cli" "$wall" "$peak"
read -r wall peak < <(best /usr/bin/python3 -c "
import metaweave
ids = open('$work/ids.csv').read().split()[1:]
metaweave.lookup('hmdb', ids, demo=True, progress=False)")
row "Python, DataFrames" "$wall" "$peak"
read -r wall peak < <(best /usr/bin/python3 -c "
import metaweave
ids = open('$work/ids.csv').read().split()[1:]
metaweave.lookup('hmdb', ids, demo=True, progress=False, frames=False)")
row "Python, its own tables" "$wall" "$peak"
read -r wall peak < <(best /usr/bin/python3 -c "import metaweave, pandas")
row "  import metaweave, pandas alone" "$wall" "$peak"
read -r wall peak < <(best Rscript -e "
suppressMessages(library(metaweave))
ids <- readLines('$work/ids.csv')[-1]
invisible(lookup('hmdb', ids, demo = TRUE, progress = FALSE))")
row "R, data frames" "$wall" "$peak"
read -r wall peak < <(best Rscript -e "suppressMessages(library(metaweave))")
row "  library(metaweave) alone" "$wall" "$peak"
read -r wall peak < <(best Rscript -e "invisible(0)")
row "  R alone" "$wall" "$peak"
