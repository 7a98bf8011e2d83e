#!/bin/sh
# Start-up time of the control centre's main window, on the staged sample workspace and on a
# copy of it with 5,000 extra station files (250 stations x 20 years). Runs each case 5 times.
# Usage: bench/ui/startup.sh [BUILD_DIR]   (QT_QPA_PLATFORM defaults to offscreen)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
bench="$build/bench/ui/startup_bench"
[ -x "$bench" ] || { echo "build $bench first"; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$tmp}
cp -r "$build/workspace" "$tmp/sample"
cp -r "$build/workspace" "$tmp/large"
station=0
while [ $station -lt 250 ]; do
  year=1980
  while [ $year -lt 2000 ]; do
    f="$tmp/large/meteo/nivawe/BST$station.$(printf %03d $((year % 1000)))"
    {
      printf '** SMXDESCRIPTION=Bench station %d\r\n** SMXFORMAT=2\r\n** SMXYEARNR=%d\r\n' $station $year
      printf "STATION = 'BST%d'\r\nLAT = 52.0\r\nLON = 5.0\r\nELEV = 2.0\r\nANGA = 0.18\r\nANGB = 0.55\r\n" $station
      d=1
      while [ $d -le 365 ]; do printf '%d %d 9000 5.0 15.0 1.0 2.0 1.0 5.0\r\n' $year $d; d=$((d + 30)); done
    } > "$f"
    year=$((year + 1))
  done
  station=$((station + 1))
done
for case in sample large; do
  echo "== $case ($(ls "$tmp/$case/meteo/nivawe" | wc -l) station files)"
  for i in 1 2 3 4 5; do
    (cd "$tmp/$case/program" && "$bench" .)
  done
done
