#!/usr/bin/env bash
# Prints the game's CPU time per frame (no frame cap, software renderer under Xvfb) at
# 1920 x 1080 and 3840 x 2160, each beside the floor: a bare SDL program showing one
# full-screen copy per frame, run before and after the game in the same X session.
# Figures only; nothing here passes or fails. Targets: every frame at most 2x the floor, and
# a frame in which nothing on screen changes (the logo, the still intro, the menu and play
# at rest) at most a quarter of it.
# Usage: frame_figures.sh BIN_DIR [SIZE...]   (a BIN_DIR with tandrel.exe: under Wine)
set -euo pipefail
bench_dir=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
source "$bench_dir/runner.sh"
shift
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(1920x1080 3840x2160); fi

for size in "${sizes[@]}"; do
    (
        bench_setup "$size"
        floor() { $bench_run "$bin/tandrel-bare-frame$bench_exe" 600 | sed -n 's/^FLOOR_US=//p' | tr -d '\r' || true; }
        before=$(floor)
        [ -n "$before" ] || e2e_fail "the floor program did not run"
        figures=$($bench_run "$bin/tandrel-frame-figures$bench_exe" "$bench_game_dir" 2>"$E2E_ROOT/figures.err" | tr -d '\r') ||
            { cat "$E2E_ROOT/figures.err" >&2; exit 1; }
        after=$(floor)
        [ -n "$after" ] || after=$before
        renderer=$(printf '%s\n' "$figures" | awk -F'\t' '$1 == "RENDERER" { print $2 }')
        echo "== frames at $size, game renderer: $renderer (CPU per frame, process)"
        # Peak memory: at most 120 MB up to 1920 x 1080, 250 MB above.
        pixels=$(( ${size%x*} * ${size#*x} ))
        memory_target=$([ "$pixels" -le $((1920 * 1080)) ] && echo 120 || echo 250)
        printf '%s\n' "$figures" | awk -F'\t' -v before="$before" -v after="$after" \
            -v memory_target="$memory_target" '
            BEGIN {
                floor = (before + after) / 2
                printf "  %-26s %7.0f us   (before %.0f, after %.0f)\n", "floor, bare SDL", floor, before, after
            }
            $1 == "FIGURE" {
                still = $2 ~ /^(studio logo|title intro, still|main menu at rest|play at rest|in-game menu at rest)/
                target = still ? 0.25 : 2
                printf "  %-28s %7.0f us  %5.2fx floor  target <= %4.2fx %-6s  median %6.0f, worst %6.0f, main thread %6.0f, wall %6.0f, %d frames", \
                    $2, $4, $4 / floor, target, ($4 / floor <= target ? "met" : "MISSED"), $7, $8, $5, $6, $3
                if ($9 > 0) printf ", %d inactive", $9
                # The worst frame above counts the helper threads too (a picture decoding
                # on another core): the main thread alone in its worst frame.
                if ($10 != "") printf ", main thread worst %6.0f", $10
                printf "\n"
            }
            $1 == "TIME" {
                printf "  %-40s %7.1f ms  (fastest %.1f, slowest %.1f", $2, $3, $4, $5
                if ($6 > 0) printf "; target %d ms", $6
                printf ")\n"
            }
            $1 == "COUNT" { printf "  %-40s %7d\n", $2, $3 }
            $1 == "MEMORY" {
                printf "  %-40s %7d MB  target <= %d MB %s\n", $2, $3, memory_target, \
                    ($3 <= memory_target ? "met" : "MISSED")
            }'
    )
done
