#!/usr/bin/env bash
# Packs files of the source tree with tandrel-pack at several block lengths and both
# versions, verifies the packs and extracts every file again.
# usage: check_round_trip.sh TANDREL_PACK SOURCE_DIR
set -euo pipefail
tool=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A few real files, an empty one and a one-byte one.
files=("$src/CMakeLists.txt" "$src/src/assets/brieflz.cpp" "$src/src/assets/data_pack.cpp")
font=$src/data/node_modules/@expo-google-fonts/baloo-2/400Regular/Baloo2_400Regular.ttf
[ -f "$font" ] && files+=("$font")
: >"$work/empty.bin"
printf 'x' >"$work/one.bin"
head -c 300000 /dev/urandom >"$work/random.bin"
files+=("$work/empty.bin" "$work/one.bin" "$work/random.bin" "$tool")

failures=0
for version in 1 2; do
  for block in 8192 65536 1048576; do
    pack=$work/p$version-$block.data
    "$tool" create --version "$version" --block "$block" "$pack" "${files[@]}"
    "$tool" verify "$pack" >/dev/null || { echo "FAILED: verify $pack"; failures=$((failures + 1)); }
    for f in "${files[@]}"; do
      name=$(basename "$f")
      "$tool" extract "$pack" "$name" "$work/out"
      cmp -s "$work/out" "$f" || { echo "FAILED: $name, version $version, block $block"; failures=$((failures + 1)); }
    done
  done
done
# Bad input is refused with a message, not a crash.
printf 'zzzz' >"$work/bad.data"
if "$tool" list "$work/bad.data" 2>/dev/null; then echo "FAILED: accepted a wrong magic"; failures=$((failures + 1)); fi
if "$tool" create --block 100 "$work/x.data" "$work/one.bin" 2>/dev/null; then echo "FAILED: accepted block 100"; failures=$((failures + 1)); fi
[ "$failures" -eq 0 ]
