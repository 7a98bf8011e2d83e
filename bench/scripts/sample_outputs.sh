#!/bin/sh
# Runs every sample session of data/runio with the programs of a build folder and keeps what
# the model wrote and what `semora-batch results` prints, one folder a session, so that two
# builds can be compared with diff -r.
# Usage: bench/scripts/sample_outputs.sh BUILD_DIR RESULT_DIR
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
results=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for smx in "$root"/data/runio/*.smx; do
    session=$(basename "$smx" .smx)
    ws="$work/$session"
    cp -r "$root/data" "$ws"
    mkdir -p "$ws/output" "$ws/meteo/dbmrep"
    cp "$build/model/semora" "$build/tools/batch/semora-batch" "$ws/program/"
    (cd "$ws/program" && ./semora-batch run "../runio/$session.smx" >"$ws/run.txt" 2>&1) || echo "$session: run failed" >&2
    mkdir -p "$results/$session"
    cp "$ws"/output/* "$results/$session/"
    (cd "$ws/program" && ./semora-batch results >"$results/$session/results.json" 2>"$results/$session/results-json.err"
     ./semora-batch results --csv >"$results/$session/results.csv" 2>"$results/$session/results-csv.err") || true
    # The file names written hold the temporary folder.
    sed -i "s|$ws|WORKSPACE|g" "$results/$session"/*
done
