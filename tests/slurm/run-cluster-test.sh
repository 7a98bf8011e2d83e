#!/bin/sh
# Starts a one-node Slurm cluster on this machine (munged, slurmctld, slurmd; every file under a
# temporary folder, ports picked free on 127.0.0.1) and checks with it:
#  - a 200-rerun, 10-year session run directly and as a 4-task job array submitted with
#    "semora-batch slurm --submit", merged by the merge job: the same output files, byte for byte;
#  - one array task cancelled with scancel: the merge job never runs and "semora-batch merge"
#    refuses, naming that part.
# Prints the direct and the array run's times. Needs root, slurm-wlm and munge (scripts/setup.sh slurm-wlm munge iproute2).
# Usage: tests/slurm/run-cluster-test.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${SEMORA_BUILD_DIR:-$root/build}}
reruns=200
parts=4
tmp=$(mktemp -d /tmp/semora-slurm.XXXXXX)
chmod 755 "$tmp"
pids=""

fail() {
    echo "FAIL: $*"
    exit 1
}

stop_cluster() {
    # Running steps first, while slurmd is there to end them.
    [ -n "$pids" ] && scancel --full --quiet --user=root >/dev/null 2>&1 || true
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    for p in $pids; do
        i=0
        while kill -0 "$p" 2>/dev/null && [ "$i" -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
        kill -9 "$p" 2>/dev/null || true
    done
    pids=""
}
# SEMORA_SLURM_KEEP=1 keeps the folder (configuration, daemons' logs) for a look afterwards.
trap 'stop_cluster; [ "${SEMORA_SLURM_KEEP:-0}" = 1 ] && echo "kept $tmp" || rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM

for tool in munged mungekey slurmctld slurmd sbatch squeue scancel scontrol; do
    command -v "$tool" >/dev/null || fail "$tool not found: run scripts/setup.sh slurm-wlm munge iproute2"
done

# Two free TCP ports next to each other, for slurmctld and slurmd.
port_used() { ss -Htan "sport = :$1" | grep -q .; }
port=0
for try in 1 2 3 4 5 6 7 8 9 10; do
    p=$((20000 + ($$ * 7 + try * 997) % 30000))
    if ! port_used "$p" && ! port_used $((p + 1)); then port=$p; break; fi
done
[ "$port" -ne 0 ] || fail "no free port pair found"

# munge: a key made here, its own socket.
mkdir -m 700 "$tmp/munge"
mungekey --create --keyfile="$tmp/munge/munge.key" --bits=1024 >/dev/null 2>&1 ||
    dd if=/dev/urandom of="$tmp/munge/munge.key" bs=1024 count=1 2>/dev/null
chmod 400 "$tmp/munge/munge.key"
munged --foreground --force --key-file="$tmp/munge/munge.key" --socket="$tmp/munge/munge.socket" \
    --pid-file="$tmp/munge/munged.pid" --log-file="$tmp/munge/munged.log" \
    --seed-file="$tmp/munge/munged.seed" >"$tmp/munge/stdout.log" 2>&1 &
pids="$!"

wait_for() { # WHAT SECONDS LOG COMMAND...: polls COMMAND until it succeeds
    what=$1 secs=$2 log=$3
    shift 3
    i=0
    while ! "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        if [ "$i" -gt $((secs * 10)) ]; then
            echo "FAIL: $what did not start; its log:"
            cat "$log" 2>/dev/null || true
            exit 1
        fi
        sleep 0.1
    done
}
wait_for munged 15 "$tmp/munge/munged.log" test -S "$tmp/munge/munge.socket"

# slurm: one node, one partition, no cgroups, no accounting.
host=$(hostname -s)
# The node stands in for as many nodes as there are parts: all array tasks start at once.
cpus=$parts
mkdir -p "$tmp/slurm/state" "$tmp/slurm/spool"
conf="$tmp/slurm/slurm.conf"
cat >"$conf" <<EOF
ClusterName=semoratest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$tmp/munge/munge.socket
StateSaveLocation=$tmp/slurm/state
SlurmdSpoolDir=$tmp/slurm/spool/%n
SlurmctldPidFile=$tmp/slurm/slurmctld.pid
SlurmdPidFile=$tmp/slurm/slurmd.pid
SlurmctldLogFile=$tmp/slurm/slurmctld.log
SlurmdLogFile=$tmp/slurm/slurmd.log
SlurmctldDebug=info
SlurmdDebug=info
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SwitchType=switch/none
MpiDefault=none
MailProg=/bin/true
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerParameters=batch_sched_delay=0
SchedulerType=sched/builtin
DependencyParameters=kill_invalid_depend
KillWait=2
SlurmdParameters=config_overrides
ReturnToService=2
MinJobAge=600
NodeName=semora1 NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=batch Nodes=semora1 Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF="$conf"

slurmctld -D -c -f "$conf" >"$tmp/slurm/slurmctld.out" 2>&1 &
pids="$pids $!"
cat_ctld() { cat "$tmp/slurm/slurmctld.out" "$tmp/slurm/slurmctld.log" 2>/dev/null; }
ctld_up() { scontrol ping | grep -q 'is UP'; }
wait_for slurmctld 30 "$tmp/slurm/slurmctld.log" ctld_up
slurmd -D -N semora1 -f "$conf" >"$tmp/slurm/slurmd.out" 2>&1 &
pids="$pids $!"
node_idle() { [ "$(sinfo -h -n semora1 -o %t)" = idle ]; }
wait_for slurmd 30 "$tmp/slurm/slurmd.log" node_idle

# The workspace: a copy of the sample data with the BIG session.
ws=$tmp/ws
mkdir "$ws"
cp -r "$root/data/." "$ws/"
mkdir -p "$ws/output" "$ws/meteo/dbmrep"
cp "$build/tools/batch/semora-batch" "$build/model/semora" "$ws/program/"
"$root/scripts/big-session.sh" "$ws" "$reruns"
cd "$ws/program"

now() { date +%s.%N; }
job_state() { scontrol -o show job "$1" | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p'; }
# Waits until no job of ours is pending or running.
wait_idle() {
    i=0
    while [ -n "$(squeue -h -o %i)" ]; do
        i=$((i + 1))
        [ "$i" -lt 3000 ] || { squeue; fail "jobs still queued after 300 s"; }
        sleep 0.1
    done
}

# (a) directly
t0=$(now)
./semora-batch run ../runio/BIG.smx >"$tmp/direct.txt" 2>&1 || { cat "$tmp/direct.txt"; fail "direct run"; }
t1=$(now)
mkdir "$tmp/direct"
cp "$ws"/output/* "$tmp/direct/"
rm -f "$ws"/output/*

# A first job, so that the array is not timed against the scheduler's first pass after its start.
warm=$(sbatch --parsable --output=/dev/null --wrap true) || fail "sbatch of a first job"
wait_idle
[ "$(job_state "$warm")" = COMPLETED ] || { cat "$tmp/slurm/slurmd.log"; fail "a first job ended $(job_state "$warm")"; }

# (b) as a job array through the cluster, merged by the merge job
t2=$(now)
./semora-batch slurm ../runio/BIG.smx --parts "$parts" --dir "$tmp/parts" --partition batch --time 30:00 \
    --submit >"$tmp/submit.txt" 2>&1 || { cat "$tmp/submit.txt"; fail "semora-batch slurm --submit"; }
array=$(sed -n 's/^Array job: \([0-9]*\).*/\1/p' "$tmp/submit.txt")
merge=$(sed -n 's/^Merge job: \([0-9]*\).*/\1/p' "$tmp/submit.txt")
[ -n "$array" ] && [ -n "$merge" ] || { cat "$tmp/submit.txt"; fail "no job ids printed"; }
wait_idle
t3=$(now)
[ "$(job_state "$merge")" = COMPLETED ] || {
    scontrol show job "$merge"
    cat "$tmp/parts/logs/"* 2>/dev/null
    fail "merge job $merge ended $(job_state "$merge")"
}
tasks=$(squeue -h -t all -j "$array" -o '%i %T' | grep -c ' COMPLETED$' || true)
[ "$tasks" -eq "$parts" ] || { squeue -t all -j "$array"; fail "$tasks of $parts array tasks completed"; }

status=0
for f in "$tmp"/direct/*; do
    if cmp "$f" "$ws/output/$(basename "$f")"; then echo "same: $(basename "$f")"; else status=1; fi
done
[ "$(ls "$ws/output" | wc -l)" -eq "$(ls "$tmp/direct" | wc -l)" ] || {
    echo "different sets of output files: $(ls "$ws/output") / $(ls "$tmp/direct")"
    status=1
}
[ "$status" -eq 0 ] || fail "the merged output differs from the direct run's"
awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" 'BEGIN {
    printf "direct run: %.2f s; job array and merge through Slurm: %.2f s (%.2fx)\n", b - a, d - c, (d - c) / (b - a) }'

# (c) one array task cancelled while its model runs: the merge job never runs, merge names the part.
# The partition is down while the jobs are submitted; meanwhile the task's part gets its reruns
# many times over, so that it is surely still running when scancel comes.
scontrol update PartitionName=batch State=DOWN
./semora-batch slurm ../runio/BIG.smx --parts "$parts" --dir "$tmp/parts2" --partition batch \
    --submit >"$tmp/submit2.txt" 2>&1 || { cat "$tmp/submit2.txt"; fail "second submit"; }
array=$(sed -n 's/^Array job: \([0-9]*\).*/\1/p' "$tmp/submit2.txt")
merge=$(sed -n 's/^Merge job: \([0-9]*\).*/\1/p' "$tmp/submit2.txt")
victim=$((parts - 1))
part=$tmp/parts2/part00$victim
rer=$(find "$part" -maxdepth 1 -iname '*rr.rer')
[ -n "$rer" ] || fail "part $victim has no rerun file"
sed -n '1,3p' "$rer" >"$tmp/rer"
i=0
while [ "$i" -lt 150 ]; do sed '1,3d;$d' "$rer" >>"$tmp/rer"; i=$((i + 1)); done
printf '\r\n' >>"$tmp/rer"
cp "$tmp/rer" "$rer"
scontrol update PartitionName=batch State=UP
i=0
until [ "$(squeue -h -t all -j "${array}_$victim" -o %T 2>/dev/null)" = RUNNING ] &&
    [ "$(cat "$part"/*.[Ll][Oo][Gg] 2>/dev/null | wc -l)" -gt 3 ]; do
    i=$((i + 1))
    [ "$i" -lt 1200 ] || { squeue -t all; cat "$part"/*.[Ll][Oo][Gg]; fail "array task $victim never ran"; }
    sleep 0.05
done
scancel "${array}_$victim"
wait_idle
state=$(squeue -h -t all -j "${array}_$victim" -o %T)
[ "$state" = CANCELLED ] || fail "array task $victim ended $state, not CANCELLED (it finished before scancel)"
state=$(job_state "$merge")
[ "$state" = CANCELLED ] || fail "the merge job after a cancelled task ended $state"
# Earlier output in place (writing the split's inputs cleared it), which the refused merge must keep.
cp "$tmp"/direct/* "$ws/output/"
if ./semora-batch merge "$tmp/parts2" >"$tmp/merge2.txt" 2>&1; then
    cat "$tmp/merge2.txt"
    fail "merge accepted a cancelled part"
fi
cat "$tmp/merge2.txt"
grep -q "part $victim (part00$victim) did not finish" "$tmp/merge2.txt" || fail "merge did not name part $victim"
for f in "$tmp"/direct/*; do
    cmp "$f" "$ws/output/$(basename "$f")" || fail "the refused merge changed $(basename "$f")"
done
echo "cancelled task $victim: the merge job was cancelled, merge refused naming part $victim"
echo "one-node Slurm cluster test: passed"
