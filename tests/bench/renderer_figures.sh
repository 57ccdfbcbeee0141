#!/usr/bin/env bash
# CPU time per frame of the game (no frame cap) on SDL's software renderer and on its
# OpenGL renderer (Mesa's CPU rasteriser), side by side in one X session under Xvfb: every
# kind of frame tandrel-frame-figures measures, with OpenGL's figure over the software one
# (means, and the medians beside them). Figures only; nothing here passes or fails.
# Target: a frame at rest (the main menu, play, the in-game menu) costs OpenGL at most
# twice what it costs the software renderer.
# Usage: renderer_figures.sh BIN_DIR [WIDTHxHEIGHT]
set -euo pipefail
bench_dir=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
size=${2:-1920x1080}
(
    source "$bench_dir/../e2e/lib.sh"
    e2e_setup "$bin" "$size"
    figures() {
        "$bin/tandrel-frame-figures" "$E2E_ROOT/game/" 2>>"$E2E_ROOT/figures.err" ||
            { cat "$E2E_ROOT/figures.err" >&2; exit 1; }
    }
    software=$(figures)
    opengl=$(SDL_RENDER_DRIVER=opengl LIBGL_ALWAYS_SOFTWARE=1 figures)
    name() { printf '%s\n' "$1" | awk -F'\t' '$1 == "RENDERER" { print $2 }'; }
    echo "== CPU per frame at $size, us (software: $(name "$software"); OpenGL: $(name "$opengl"))"
    printf '%s\n' "$software" | awk -F'\t' '$1 == "FIGURE" { print "S\t" $2 "\t" $4 "\t" $7 }' >"$E2E_ROOT/s"
    printf '%s\n' "$opengl" | awk -F'\t' '$1 == "FIGURE" { print "G\t" $2 "\t" $4 "\t" $7 }' >"$E2E_ROOT/g"
    cat "$E2E_ROOT/s" "$E2E_ROOT/g" | awk -F'\t' '
        $1 == "S" { s[$2] = $3; sm[$2] = $4; order[++n] = $2 }
        $1 == "G" { g[$2] = $3; gm[$2] = $4 }
        END {
            printf "  %-34s %10s %10s %8s   %s\n", "", "software", "OpenGL", "ratio", "medians"
            for (i = 1; i <= n; ++i) {
                k = order[i]
                if (!(k in g)) continue
                ratio = s[k] > 0 ? g[k] / s[k] : 0
                rest = k ~ /at rest/
                printf "  %-34s %10.0f %10.0f %7.2fx   %6.0f %6.0f", k, s[k], g[k], ratio, sm[k], gm[k]
                if (rest) printf "  target <= 2x %s", (ratio <= 2 ? "met" : "MISSED")
                printf "\n"
            }
        }'
)
