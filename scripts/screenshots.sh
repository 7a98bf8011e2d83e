#!/bin/sh
# Renders every tab of the main window at 1280x800 and at the minimum size into docs/screenshots,
# under a virtual display. Build first (scripts/build.sh).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SEMORA_BUILD_DIR:-$root/build}
out="$root/docs/screenshots"
mkdir -p "$out"
tool="$build/tools/screenshots/semora-screenshots"
# A copy of the staged workspace with the sample's own working session, whatever ran there since.
ws=$(mktemp -d)
trap 'rm -rf "$ws"' EXIT
cp -r "$build/workspace/." "$ws/"
cp "$root"/data/runio/* "$ws/runio/"
program="$ws/program"
xvfb-run -a -s '-screen 0 1280x800x24' "$tool" "$program" "$out" 1280 800 ""
xvfb-run -a -s '-screen 0 1280x800x24' "$tool" "$program" "$out" 655 528 "-min"
