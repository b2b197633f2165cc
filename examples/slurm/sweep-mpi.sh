#!/bin/bash
# A sweep as one MPI job. Rank 0 hands out the runs in batches. With NODE_DB (the default
# here) one rank of each node writes that node's results to a database on the node's own
# disk and the others run runs; at the end rank 0 merges the node databases into
# results.sqlite. Without it (NODE_DB= ) rank 0 is the only writer and every other rank runs
# runs: simpler, but rank 0 then keeps only about 200 cores busy with default runs and a
# series every 10 generations (docs/cluster.md).
#
# Copy this file, replace the three placeholders in capitals, then submit it from the folder
# that holds the sweep file:
#   sbatch sweep-mpi.sh                      # sweep.toml into results.sqlite
#   SWEEP=big.toml sbatch sweep-mpi.sh       # another sweep file
# If the job ends early (time limit, a node lost), submit it again: the runs already in the
# database, and those the node databases left in NODE_DB on the nodes it gets hold, are kept
# and the rest are run.
#
# PARTITION: the partition (queue) to run in; `sinfo -s` lists them.
#SBATCH --partition=PARTITION
# TIME_LIMIT: wall time of the job, e.g. 04:00:00. `quillmere-sweep plan` gives the time of
# the whole sweep on one core; divide by the ranks that run runs (all but rank 0 and one per
# node) and leave room to spare, also for the merge at the end (about 0.3 ms per run).
#SBATCH --time=TIME_LIMIT
# MEMORY: memory per core, e.g. 1G. A run holds a few MiB; results stream to the databases.
#SBATCH --mem-per-cpu=MEMORY
# The ranks, one per core: whole nodes, --ntasks-per-node set to a node's cores. With a
# writer per node, each writer takes its node's results (about 1,600 a second from 64 cores
# of default runs; it commits over 4,000) and rank 0 only hands out runs: 2,000 cores and
# more in one job (32 nodes of 64, or 157 for 10,000; docs/cluster.md has the projection).
# Without NODE_DB, past about 200 ranks rank 0 is the limit.
#SBATCH --nodes=4
#SBATCH --ntasks-per-node=64
#SBATCH --cpus-per-task=1
#SBATCH --job-name=quillmere-sweep
#SBATCH --output=quillmere-sweep-%j.log
set -euo pipefail

sweep_file="${SWEEP:-sweep.toml}"
program="${QUILLMERE_SWEEP:-quillmere-sweep}"
# A folder on each node's own disk, the same path on every node, for the node databases.
# /tmp is on the local disk on most clusters and outlives the job, so a job cut off by its
# time limit leaves its node databases there for the next one to merge. Slurm's $TMPDIR is
# local too but often removed when the job ends: the runs only it held are then run again.
node_db="${NODE_DB-/tmp/$USER/quillmere}"

# On clusters with environment modules, load the Open MPI the program was built with, e.g.
# module load openmpi
# Open MPI's mpirun takes the ranks and nodes from the Slurm allocation.
if [[ -n "$node_db" ]]; then
  # The folder must exist on every node before the job starts: one task per node makes it.
  srun --nodes="$SLURM_JOB_NUM_NODES" --ntasks="$SLURM_JOB_NUM_NODES" --ntasks-per-node=1 \
    mkdir -p "$node_db"
  exec mpirun "$program" run "$sweep_file" --db results.sqlite --node-db "$node_db"
fi
exec mpirun "$program" run "$sweep_file" --db results.sqlite
