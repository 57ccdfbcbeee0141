#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, seeded from tests/fuzz/corpus/<target>/.
# A finding fails the run; the crashing input is left in build-fuzz/findings/.
# Every target runs with the game's allocation limits in force: one allocation above
# 128 MiB (a forged size let through) is a finding too.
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
  # The pack's directory bound (4096 entries of 18 bytes) needs inputs longer than that.
  extra=()
  [ "$name" = fuzz-data-pack ] && extra=(-max_len=80000)
  echo "-- $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -artifact_prefix="$findings/$name-" \
        -malloc_limit_mb=128 -rss_limit_mb=1024 "${extra[@]+"${extra[@]}"}" \
        -print_final_stats=1 "$work" 2>"$work.log"; then
    status=1
    tail -n 40 "$work.log"
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$work.log" || true
  rm -rf "$work" "$work.log"
done
exit $status
