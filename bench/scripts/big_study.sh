#!/bin/sh
# A large study measured as whole processes: N reruns of a sample session (BASE, default DBMON;
# SEVMZ for nutrient-limited production) over YEARS years. Writes the session (semora-batch write), runs the model, reads the output with
# the detailed output reader alone (bench/output/read_detailed: as it ends, and freeing what it
# read first) and with `semora-batch results` (JSON, CSV and --check), and runs mawk and gawk
# over the same output file for the ratio. Each figure is the best of REPEAT runs (the machine
# is shared): wall seconds and peak resident memory from /usr/bin/time -v.
# Usage: bench/scripts/big_study.sh BUILD_DIR N [YEARS=20] [REPEAT=3] [STEPS=write,model,read]
# With OUT_FILE=path and STEPS=read, the reading is timed on that file instead (N is unused).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
n=$2
years=${3:-20}
repeat=${4:-3}
steps=${5:-write,model,read}
base=${BASE:-DBMON}
for tool in /usr/bin/time mawk gawk; do
    command -v "$tool" >/dev/null || { echo "big_study: $tool is needed (apt-get install time mawk gawk)" >&2; exit 2; }
done
ws=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$ws"' EXIT
echo "workspace: $ws" >&2
cp -r "$root/data/." "$ws"
mkdir -p "$ws/output" "$ws/meteo/dbmrep"
cp "$build/model/semora" "$build/tools/batch/semora-batch" "$build/bench/output/read_detailed" "$ws/program/"
# The reruns: R00001, R00002, ... each with its own emergence day.
awk -v n="$n" 'BEGIN { printf "** File        : BIGrr.rer\r\n";
    for (i = 1; i <= n; i++) printf "RUNNAM='"'"'R%05d'"'"';\r\nIDEM=%d \r\n", i, 1 + i % 60 }' >"$ws/runio/BIGrr.rer"
sed "s/^INYEAR .*/INYEAR  = $years/; s/^INYRG .*/INYRG   = $years/" "$ws/runio/${base}ti.tim" >"$ws/runio/BIGti.tim"
cp "$ws/runio/${base}si.sit" "$ws/runio/BIGsi.sit"
sed "s/$base/BIG/g; s/^IOPT2 .*/IOPT2  = 4/" "$ws/runio/$base.smx" >"$ws/runio/BIG.smx"

# best NAME COMMAND...: the least wall time and least peak memory of the repeats.
best() {
    name=$1
    shift
    bt=; bm=
    i=0
    while [ $i -lt "$repeat" ]; do
        /usr/bin/time -v -o "$ws/time.txt" "$@" >/dev/null 2>"$ws/stderr.txt" || {
            echo "$name failed:" >&2; cat "$ws/stderr.txt" >&2; exit 1; }
        t=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0;
            for (k = 1; k <= n; k++) s = s * 60 + p[k]; print s }' "$ws/time.txt")
        m=$(awk -F': ' '/Maximum resident/ { print $2 }' "$ws/time.txt")
        bt=$(awk -v a="$bt" -v b="$t" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }')
        bm=$(awk -v a="$bm" -v b="$m" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }')
        i=$((i + 1))
    done
    printf '%-18s %8.2f s %10.1f MiB\n' "$name" "$bt" "$(awk -v k="$bm" 'BEGIN { print k / 1024 }')"
    eval "t_$(echo "$name" | tr -c 'a-zA-Z0-9\n' _)=$bt"
    eval "m_$(echo "$name" | tr -c 'a-zA-Z0-9\n' _)=$bm"
}

cd "$ws/program"
echo "$base: $n reruns x $years years (best of $repeat)"
case $steps in *write*) best write ./semora-batch write ../runio/BIG.smx ;; esac
if [ -n "${OUT_FILE:-}" ]; then
    out=$(cd "$(dirname "$OUT_FILE")" && pwd)/$(basename "$OUT_FILE")
    printf '%-18s %8.1f MiB\n' "output file" "$(du -k "$out" | awk '{ print $1 / 1024 }')"
else
case $steps in *model*|*read*)
    ./semora-batch write ../runio/BIG.smx >/dev/null
    case $steps in *model*) best model ./semora ;; *) ./semora >/dev/null ;; esac
    out=$(ls "$ws"/output/*.OUT)
    printf '%-18s %8.1f MiB\n' "output file" "$(du -k "$out" | awk '{ print $1 / 1024 }')"
    ;;
esac
fi
case $steps in *read*)
    best mawk mawk '{ n += NF } END { print n }' "$out"
    best gawk gawk '{ n += NF } END { print n }' "$out"
    best reader ./read_detailed "$out"
    best reader-free ./read_detailed --free "$out"
    best results-json ./semora-batch results "$out"
    best results-csv ./semora-batch results --csv "$out"
    best results-check ./semora-batch results --check "$out"
    awk -v r="$t_reader" -v f="$t_reader_free" -v j="$t_results_json" -v c="$t_results_csv" -v m="$t_mawk" \
        -v g="$t_gawk" 'BEGIN { if (m < 0.01) m = 0.01
        printf "time / mawk: reader %.2f (freeing %.2f), json %.2f, csv %.2f, gawk %.2f\n", r / m, f / m, j / m, c / m, g / m }'
    awk -v r="$m_reader" -v j="$m_results_json" -v k="$(du -k "$out" | awk '{ print $1 }')" 'BEGIN {
        printf "peak memory / file: reader %.2f, json %.2f\n", r / k, j / k }'
    ;;
esac
