#!/usr/bin/env bash
# Tries the Slurm job-array example on a one-node Slurm started on this machine: starts munge,
# slurmctld and slurmd from Debian's packages, submits examples/slurm/sweep-array.sh for a small
# sweep, waits, merges the shards, compares the merged database with a single-machine run of the
# same sweep, and stops everything it started. Needs root (the daemons run as root and munge).
# Usage: scripts/slurm-local.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

scripts/install-packages.sh slurm-wlm munge sqlite3
sweep="$root/build/release/src/sweep/quillmere-sweep"
[ -x "$sweep" ] || scripts/setup.sh release

state="$(mktemp -d /tmp/quillmere-slurm.XXXXXX)"
chmod 755 "$state"
pids=()
cleanup() {
  local status=$?
  for pidfile in "$state/slurmd.pid" "$state/slurmctld.pid" "$state/munge/munged.pid"; do
    [ -s "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
  done
  sleep 1
  if [ "$status" -ne 0 ] && [ -d "$state/log" ]; then
    echo "--- Slurm logs:" >&2
    tail -n 20 "$state"/log/*.log >&2 || true
  fi
  rm -rf "$state"
  exit "$status"
}
trap cleanup EXIT

start_munge() {
  mkdir -p "$state/munge" /run/munge
  chown munge:munge "$state/munge" /run/munge
  if [ ! -s /etc/munge/munge.key ]; then
    dd if=/dev/urandom of=/etc/munge/munge.key bs=1024 count=1 status=none
    chown munge:munge /etc/munge/munge.key
    chmod 400 /etc/munge/munge.key
  fi
  runuser -u munge -- /usr/sbin/munged --pid-file="$state/munge/munged.pid" \
    --socket="$state/munge/munge.socket" --log-file="$state/munge/munged.log" \
    --seed-file="$state/munge/munged.seed"
}

write_config() {
  local host cpus
  host="$(hostname -s)"
  cpus="$(nproc)"
  mkdir -p "$state/ctld" "$state/spool" "$state/log"
  cat >"$state/slurm.conf" <<CONF
ClusterName=quillmere-local
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$state/munge/munge.socket
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
StateSaveLocation=$state/ctld
SlurmdSpoolDir=$state/spool
SlurmctldPidFile=$state/slurmctld.pid
SlurmdPidFile=$state/slurmd.pid
SlurmctldLogFile=$state/log/slurmctld.log
SlurmdLogFile=$state/log/slurmd.log
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
NodeName=$host CPUs=$cpus RealMemory=1024 State=UNKNOWN
PartitionName=local Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
}

start_slurm() {
  export SLURM_CONF="$state/slurm.conf"
  slurmctld -i
  slurmd
  for _ in $(seq 50); do
    sinfo -h -o '%t' 2>/dev/null | grep -q idle && return 0
    sleep 0.2
  done
  echo "The one-node Slurm did not come up" >&2
  return 1
}

# A small sweep of 8 runs in 4 shards.
write_sweep() {
  mkdir -p "$state/work"
  cat >"$state/work/sweep.toml" <<'TOML'
generations = 200
replicates = 4
seed = 2026
[parameters]
conformism = [1, 5]
[record]
every = 10
groups = "end"
TOML
  sed -e 's/=PARTITION$/=local/' -e 's/=TIME_LIMIT$/=00:05:00/' -e 's/=MEMORY$/=200M/' \
    examples/slurm/sweep-array.sh >"$state/work/sweep-array.sh"
  if grep -q '=[A-Z_]*$' "$state/work/sweep-array.sh"; then
    echo "A placeholder of examples/slurm/sweep-array.sh was left unfilled" >&2
    return 1
  fi
}

submit_array() {
  (cd "$state/work" &&
    SWEEP=sweep.toml SHARDS=4 QUILLMERE_SWEEP="$sweep" sbatch --wait --array=0-3 sweep-array.sh)
}

# Everything a database holds but timings and hosts, as text.
content() {
  sqlite3 "$1" \
    "SELECT format, sweep_file, plan_hash, swept, replicates, generations FROM sweep;" \
    "SELECT * FROM points ORDER BY point;" \
    "SELECT run, point, replicate, seed, status, message, grabber_share_mean,
       grabber_share_sd, sharer_share_mean, sharer_share_sd, punisher_share_mean,
       punisher_share_sd, payoff_mean, payoff_sd, grabber_top_share, sharer_top_share,
       punisher_top_share, grabber_final, sharer_final, punisher_final FROM runs ORDER BY run;" \
    "SELECT * FROM series ORDER BY run, generation;" \
    "SELECT * FROM groups ORDER BY run, generation, grp;"
}

start_munge
write_config
start_slurm
echo "Slurm is up: $(sinfo -h -o '%P %D %t')"
write_sweep
submit_array
"$sweep" merge "$state/work/results.sqlite" "$state/work"/results/shard-*.sqlite
"$sweep" run "$state/work/sweep.toml" --db "$state/work/one.sqlite" --quiet
if ! diff <(content "$state/work/one.sqlite") <(content "$state/work/results.sqlite") >/dev/null; then
  echo "The merged shards differ from a single-machine run of the same sweep" >&2
  exit 1
fi
echo "The job array's merged shards equal a single-machine run"
