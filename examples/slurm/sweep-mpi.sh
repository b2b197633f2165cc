#!/bin/bash
# A sweep as one MPI job: rank 0 hands out the runs in chunks and is the only writer of the
# database; every other rank runs runs and sends the results back. Rank 0 sleeps while it
# waits for messages, so it costs little of its core.
#
# Copy this file, replace the three placeholders in capitals, then submit it from the folder
# that holds the sweep file:
#   sbatch sweep-mpi.sh                      # sweep.toml into results.sqlite
#   SWEEP=big.toml sbatch sweep-mpi.sh       # another sweep file
# If the job ends early (time limit, a node lost), submit it again: the runs already in the
# database are kept and the rest are run.
#
# PARTITION: the partition (queue) to run in; `sinfo -s` lists them.
#SBATCH --partition=PARTITION
# TIME_LIMIT: wall time of the job, e.g. 04:00:00. `quillmere-sweep plan` gives the time of
# the whole sweep on one core; divide by the ranks less one and leave room to spare.
#SBATCH --time=TIME_LIMIT
# MEMORY: memory per core, e.g. 1G. A run holds a few MiB; results stream to the database.
#SBATCH --mem-per-cpu=MEMORY
# The ranks, one per core. Past about a thousand ranks of default runs rank 0 becomes the
# limit (docs/cluster.md): split the sweep into shards instead (sweep-array.sh).
#SBATCH --ntasks=64
#SBATCH --cpus-per-task=1
#SBATCH --job-name=quillmere-sweep
#SBATCH --output=quillmere-sweep-%j.log
set -euo pipefail

sweep_file="${SWEEP:-sweep.toml}"
program="${QUILLMERE_SWEEP:-quillmere-sweep}"

# On clusters with environment modules, load the Open MPI the program was built with, e.g.
# module load openmpi
# Open MPI's mpirun takes the ranks and nodes from the Slurm allocation.
exec mpirun "$program" run "$sweep_file" --db results.sqlite
