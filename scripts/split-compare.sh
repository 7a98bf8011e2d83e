#!/bin/sh
# Runs a large sample session twice in a fresh copy of the sample workspace: once with
# "semora-batch run", once through "semora-batch slurm --submit" (a stand-in sbatch records
# the submissions; the array tasks and the merge job then run here one after another), and
# compares the output files byte for byte. Prints both times.
# Usage: scripts/split-compare.sh [RERUNS (200)] [PARTS (4)]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SEMORA_BUILD_DIR:-$root/build}
reruns=${1:-200}
parts=${2:-4}
ws=$(mktemp -d)
trap 'rm -rf "$ws"' EXIT

cp -r "$root/data/." "$ws/"
mkdir -p "$ws/output" "$ws/meteo/dbmrep" "$ws/bin"
cp "$build/tools/batch/semora-batch" "$build/model/semora" "$ws/program/"

"$root/scripts/big-session.sh" "$ws" "$reruns"

now() { date +%s.%N; }
cd "$ws/program"
t0=$(now)
./semora-batch run ../runio/BIG.smx >"$ws/direct.txt" 2>&1
t1=$(now)
mkdir "$ws/direct"
cp "$ws"/output/* "$ws/direct/"
rm -f "$ws"/output/*

cat >"$ws/bin/sbatch" <<'EOF'
#!/bin/sh
# Stand-in for Slurm's sbatch: records its arguments, prints a job id.
echo "$*" >>"$SBATCH_RECORD"
n=$(wc -l <"$SBATCH_RECORD")
echo $((1000 + n))
EOF
chmod +x "$ws/bin/sbatch"
t2=$(now)
SBATCH_RECORD="$ws/sbatch.txt" PATH="$ws/bin:$PATH" ./semora-batch slurm ../runio/BIG.smx --parts "$parts" --dir "$ws/parts" \
    --partition batch --time 1:00:00 --submit
t3=$(now)
i=0
while [ "$i" -lt "$parts" ]; do
    SLURM_ARRAY_TASK_ID=$i sh "$ws/parts/semora.sbatch"
    i=$((i + 1))
done
t4=$(now)
sh "$ws/parts/merge.sbatch"
t5=$(now)
echo "sbatch was called with:"
sed 's/^/  /' "$ws/sbatch.txt"

status=0
for f in "$ws"/direct/*; do
    if cmp "$f" "$ws/output/$(basename "$f")"; then echo "same: $(basename "$f")"; else status=1; fi
done
[ "$(ls "$ws/output" | wc -l)" -eq "$(ls "$ws/direct" | wc -l)" ] || { echo "different sets of output files"; status=1; }
awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v e="$t4" -v f="$t5" 'BEGIN {
    printf "direct run: %.2f s\nsplit: %.2f s, parts one after another: %.2f s, merge: %.2f s, in all %.2f s (%.2fx)\n",
        b - a, d - c, e - d, f - e, f - c, (f - c) / (b - a) }'
exit $status
