#!/usr/bin/env bash
# The cost of a call from Python beside the same run from metaweave-cli, and two calls at once
# with different settings, one of them on a site that answers after 3 s.
#   bench/python/measure_calls.sh [BUILD]     (BUILD: the build folder, build by default)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PYTHONPATH=$build/python METAWEAVE_NO_CACHE=1 QT_QPA_PLATFORM=offscreen
cli=$build/app/cli/metaweave-cli
sites=$build/sample_sites/metaweave-sample-sites

source "$(dirname "$0")/../measure_common.sh"
write_demo_ids "$work/ids.csv"

read -r cli_wall cli_peak < <(best "$cli" --demo lookup hmdb --ids "$work/ids.csv" --out "$work/cli")
read -r py_wall py_peak < <(best /usr/bin/python3 -c "
import metaweave
ids = open('$work/ids.csv').read().split()[1:]
metaweave.lookup('hmdb', ids, demo=True, progress=False, frames=False)")
read -r import_wall _ < <(best /usr/bin/python3 -c "import metaweave")
printf '200 demo accessions, lookup hmdb (least of 5):\n'
printf '  metaweave-cli         %6.2f s  %7d kB\n' "$cli_wall" "$cli_peak"
printf '  Python                %6.2f s  %7d kB  (import alone %.2f s)\n' "$py_wall" "$py_peak" "$import_wall"
awk "BEGIN{printf \"  the call's own cost   %6.2f s\n\", $py_wall - $import_wall - $cli_wall}"

/usr/bin/python3 "$here/two_calls_at_once.py" "$sites"
