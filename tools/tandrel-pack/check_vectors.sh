#!/usr/bin/env bash
# Wraps every reference BriefLZ stream in a data pack (version 1 and 2) and checks that
# tandrel-pack verifies it and extracts the original bytes.
# usage: check_vectors.sh TANDREL_PACK VECTOR_DIR    (exit 77 = skipped: no vectors)
set -euo pipefail
tool=$1
vectors=$2
if [ ! -f "$vectors/MANIFEST.tsv" ]; then
  echo "skipped: no reference vectors in $vectors"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
# Little-endian bytes of a number: le VALUE COUNT
le() {
  local v=$1 i
  for ((i = 0; i < $2; i++)); do
    printf "\\$(printf %03o $(((v >> (8 * i)) & 255)))"
  done
}

failures=0
count=0
while IFS=$'\t' read -r stream raw raw_size block_size _level _blocks _rest; do
  [ "$stream" = stream ] && continue
  # The vectors frame each block as raw length, packed length, packed bytes; a pack's
  # stream has the blocks back to back after a "1zlb" header.
  body=$work/body
  : >"$body"
  size=$(stat -c %s "$vectors/$stream")
  pos=0
  while [ "$pos" -lt "$size" ]; do
    packed=$(u32 "$vectors/$stream" $((pos + 4)))
    next=$((pos + 8 + packed))
    # In a pack the next block starts right after the last symbol of this one, so the
    # compressor's unread closing tag word (00 80) is dropped between blocks. (No block of
    # these vectors ends in a read 00 80; a mistake here would fail the check, not pass it.)
    keep=$packed
    if [ "$next" -lt "$size" ] && [ "$packed" -ge 3 ] &&
       [ "$(od -An -tx1 -j $((next - 2)) -N2 "$vectors/$stream" | tr -d ' ')" = 0080 ]; then
      keep=$((packed - 2))
    fi
    head -c $((pos + 8 + keep)) "$vectors/$stream" | tail -c "$keep" >>"$body"
    pos=$next
  done
  { printf '1zlb'; le 0 4; le "$raw_size" 8; le "$block_size" 8; cat "$body"; } >"$work/entry"
  stored=$(stat -c %s "$work/entry")
  for version in 1 2; do
    pack=$work/v$version.data
    {
      printf '%szlp' "$version"
      le "$raw_size" 8
      le "$stored" 8
      if [ "$version" = 1 ]; then le ${#raw} 4; le 0 4; else le ${#raw} 2; fi
      printf '%s' "$raw"
      cat "$work/entry"
    } >"$pack"
    count=$((count + 1))
    if ! "$tool" verify "$pack" >/dev/null ||
       ! "$tool" extract "$pack" "$raw" "$work/out" ||
       ! cmp -s "$work/out" "$vectors/$raw"; then
      echo "FAILED: $stream in a version $version pack"
      failures=$((failures + 1))
    fi
  done
done <"$vectors/MANIFEST.tsv"
echo "$count packs checked, $failures failed"
[ "$failures" -eq 0 ]
