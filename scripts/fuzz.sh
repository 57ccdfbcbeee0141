#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, seeded from tests/fuzz/corpus/<target>/.
# A finding fails the run; the crashing input is left in build-fuzz/findings/.
set -euo pipefail
bindir=$1
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
findings=$root/build-fuzz/findings
mkdir -p "$findings"
status=0
for target in "$bindir"/fuzz-*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  seeds=$root/tests/fuzz/corpus/$name
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  echo "-- $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -artifact_prefix="$findings/$name-" \
        -print_final_stats=1 "$work" 2>"$work.log"; then
    status=1
    tail -n 40 "$work.log"
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$work.log" || true
  rm -rf "$work" "$work.log"
done
exit $status
