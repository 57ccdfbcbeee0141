#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, seeded from tests/fuzz/corpus/<target>/, as
# many at once as there are cores. A finding fails the run; the crashing input is left in
# build-fuzz/findings/. Every target runs with the game's allocation limits in force: one
# allocation above 128 MiB (a forged size let through) is a finding too.
set -euo pipefail
bindir=$1
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
findings=$root/build-fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fuzzes one target into $work/<name>.log; its exit status is the fuzzer's.
fuzz_one() {
  local target=$1 name corpus
  name=$(basename "$target")
  corpus=$work/$name
  mkdir -p "$corpus"
  local seeds=$root/tests/fuzz/corpus/$name
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  # The pack's directory bound (4096 entries of 18 bytes) needs inputs longer than that.
  local extra=()
  [ "$name" = fuzz-data-pack ] && extra=(-max_len=80000)
  "$target" -max_total_time="$seconds" -artifact_prefix="$findings/$name-" \
    -malloc_limit_mb=128 -rss_limit_mb=1024 "${extra[@]+"${extra[@]}"}" \
    -print_final_stats=1 "$corpus" 2>"$work/$name.log"
}

targets=()
for target in "$bindir"/fuzz-*; do
  [ -x "$target" ] && targets+=("$target")
done
jobs=$(nproc)
status=0
for ((i = 0; i < ${#targets[@]}; i += jobs)); do
  pids=()
  for target in "${targets[@]:i:jobs}"; do
    echo "-- $(basename "$target") for ${seconds}s"
    fuzz_one "$target" &
    pids+=($!)
  done
  for n in "${!pids[@]}"; do
    name=$(basename "${targets[i + n]}")
    if ! wait "${pids[n]}"; then
      status=1
      echo "== $name found something:"
      tail -n 40 "$work/$name.log"
    fi
  done
done
for target in "${targets[@]}"; do
  name=$(basename "$target")
  echo "$name: $(grep -E '^stat::number_of_executed_units' "$work/$name.log" | head -n 1 | sed 's/.*: *//') executions"
done
exit $status
