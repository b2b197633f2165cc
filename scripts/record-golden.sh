#!/usr/bin/env bash
# Records the golden logs and per-group CSV files that every later build must reproduce
# byte for byte. Run it only when a change of results is intended.
set -euo pipefail
cd "$(dirname "$0")/.."
cli="$PWD/build/release/src/cli/quillmere-cli"
golden="$PWD/tests/golden"
grep -v '^#' "$golden/cases.txt" | while IFS='|' read -r name options; do
  name=$(echo "$name" | xargs)
  # shellcheck disable=SC2086
  "$cli" $options --quiet --log "$golden/$name.log" --groups-csv "$golden/$name.csv"
done
