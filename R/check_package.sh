#!/bin/sh
# R CMD check of the package as the build stages it (STAGED), in WORK, with the program's data
# folder (DATA) for the examples' demo. Its tests are left to the testthat run of CTest, which
# runs them on the package the build installs. Fails on a warning or an error; the notes are
# printed.
set -eu
staged=$1 work=$2 data=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
R CMD build "$staged" >build.log 2>&1 || { cat build.log; exit 1; }
METAWEAVE_DATA_DIR=$data METAWEAVE_NO_CACHE=1 QT_QPA_PLATFORM=offscreen _R_CHECK_FORCE_SUGGESTS_=false \
  R CMD check --no-manual --no-tests metaweave_*.tar.gz >check.log 2>&1 || { cat check.log; exit 1; }
grep -B1 -A6 -E '\.\.\. (NOTE|WARNING|ERROR)' check.log || true
status=$(grep '^Status:' check.log || echo "Status: unknown")
echo "$status"
case $status in
  *WARNING* | *ERROR* | *unknown*) cat check.log; exit 1 ;;
esac
