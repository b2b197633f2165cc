#!/usr/bin/env bash
# Runs per second of one sweep of default 2,000-generation runs (series every 10 generations,
# groups at the end): one process, then 1, 2, 4 and 8 MPI ranks (4 and 8 oversubscribed on a
# small machine, which shows the coordinator's overhead rather than more cores).
# Usage: bench/cluster-scaling.sh [RUNS]   (as root, export OMPI_ALLOW_RUN_AS_ROOT=1
#        OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 first)
set -euo pipefail
cd "$(dirname "$0")/.."
sweep="$PWD/build/release/src/sweep/quillmere-sweep"
runs="${1:-48}"
work="$(mktemp -d /tmp/quillmere-scaling.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cat >"$work/sweep.toml" <<TOML
generations = 2000
replicates = $((runs / 2))
seed = 4242
[parameters]
conformism = [1, 3]
[record]
every = 10
groups = "end"
TOML

measure() {  # label, then the command's words before the program
  local label="$1"
  shift
  rm -f "$work"/db.sqlite*
  local start end
  start=$(date +%s.%N)
  "$@" "$sweep" run "$work/sweep.toml" --db "$work/db.sqlite" --quiet "${extra[@]}"
  end=$(date +%s.%N)
  awk -v l="$label" -v r="$runs" -v s="$start" -v e="$end" \
    'BEGIN { printf "%-28s %6.1f runs/s  (%.2f s)\n", l, r / (e - s), e - s }'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
extra=(--jobs 1); measure "one process, --jobs 1" env
extra=(--jobs 2); measure "one process, --jobs 2" env
extra=(--jobs 1); measure "mpirun -np 1" mpirun -np 1
extra=(); measure "mpirun -np 2" mpirun -np 2
extra=(); measure "mpirun -np 3 --oversubscribe" mpirun -np 3 --oversubscribe
extra=(); measure "mpirun -np 4 --oversubscribe" mpirun -np 4 --oversubscribe
extra=(); measure "mpirun -np 8 --oversubscribe" mpirun -np 8 --oversubscribe
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
