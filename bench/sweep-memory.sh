#!/bin/sh
# Peak memory (maximum resident set) of quillmere-sweep run for 100 and for 10000 runs of
# the same short run, series every generation: memory must not grow with the sweep.
set -eu
sweep=${1:-build/release/src/sweep/quillmere-sweep}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for replicates in 100 10000; do
  printf 'generations = 50\nreplicates = %s\n[parameters]\ngroup-size = 10\n[record]\nevery = 1\n' \
    "$replicates" > "$dir/s.toml"
  /usr/bin/time -f "%M" -o "$dir/rss" "$sweep" run "$dir/s.toml" --db "$dir/r$replicates.sqlite" \
    --jobs 2 --quiet
  echo "$replicates runs: peak $(cat "$dir/rss") KiB, database $(du -k "$dir/r$replicates.sqlite" | cut -f1) KiB"
done
