#!/bin/sh
# Sets up, builds, stages the sample workspace and starts the control centre on it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
ws="$root/build/workspace"
echo "Sample workspace: $ws"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found, so the control centre cannot open its window."
  echo "Run it under a virtual display with:"
  echo "  xvfb-run -a $ws/program/semora-control"
  if [ -x "$ws/program/semora-batch" ]; then
    echo "Running the sample session without a window instead:"
    cd "$ws/program"
    rc=0
    ./semora-batch run || rc=$?
    [ $rc -eq 0 ] && echo "Results are in $ws/output"
    exit $rc
  fi
  exit 0
fi
cd "$ws/program"
exec ./semora-control
