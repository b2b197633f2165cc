#!/bin/bash
# A sweep as a Slurm job array: task I of N runs the I-th shard of the runs (every N-th run)
# into its own database, results/shard-I.sqlite. When every task has ended, merge them:
#   quillmere-sweep merge results.sqlite results/shard-*.sqlite
# The merge checks that the shards come from the same sweep and lists any runs still missing.
#
# Copy this file, replace the three placeholders in capitals, then submit it from the folder
# that holds the sweep file:
#   sbatch sweep-array.sh                    # sweep.toml, 16 shards
#   SWEEP=big.toml sbatch sweep-array.sh     # another sweep file
# A task cut off by its time limit resumes where it stopped when submitted again alone, e.g.
#   sbatch --array=5 sweep-array.sh
#
# PARTITION: the partition (queue) to run in; `sinfo -s` lists them.
#SBATCH --partition=PARTITION
# TIME_LIMIT: wall time of one task, e.g. 04:00:00. `quillmere-sweep plan` gives the time of
# the whole sweep on one core; divide by the number of shards and leave room to spare.
#SBATCH --time=TIME_LIMIT
# MEMORY: memory per core, e.g. 1G. A run holds a few MiB; results stream to the database.
#SBATCH --mem-per-cpu=MEMORY
# The shards: tasks 0 to N-1, with N also in SHARDS below. Prefer tens of tasks of many runs
# each to one task per run: every task costs the scheduler an allocation, and arrays have a
# size limit (MaxArraySize). Append %K, e.g. 0-15%4, to run at most K tasks at once.
#SBATCH --array=0-15
#SBATCH --ntasks=1
# Cores per task: the runs of a shard spread over them (--jobs).
#SBATCH --cpus-per-task=1
#SBATCH --job-name=quillmere-sweep
#SBATCH --output=quillmere-sweep-%A_%a.log
set -euo pipefail

sweep_file="${SWEEP:-sweep.toml}"
shards="${SHARDS:-16}"  # N of --array=0-(N-1)
program="${QUILLMERE_SWEEP:-quillmere-sweep}"

mkdir -p results
exec "$program" run "$sweep_file" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --shard "$SLURM_ARRAY_TASK_ID/$shards" --db "results/shard-$SLURM_ARRAY_TASK_ID.sqlite"
