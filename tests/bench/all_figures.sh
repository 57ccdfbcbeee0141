#!/usr/bin/env bash
# Every figure of the game in one run, each beside its floor (a bare SDL program measured
# in the same X session) and its target: start-up, memory, idle CPU, CPU per frame of each
# kind of frame, the panels' rebuild and a screen reopening, and the codec figures. The
# game runs under Xvfb with the software renderer. Figures only; nothing passes or fails.
# Usage: all_figures.sh BIN_DIR [--quick]
#   full:    1280x720, 1920x1080 and 3840x2160, start-up figures the median of three starts
#   --quick: 1920x1080 only, one start (what ./test.sh runs, to keep the suite short)
# The Windows build (a BIN_DIR holding tandrel.exe: build-windows/bin) runs under Wine in
# the same way, beside the bare SDL program built for Windows; its first picture is watched
# from outside by the native build's tandrel-first-picture (build/bin, or the one named by
# TANDREL_FIRST_PICTURE).
set -euo pipefail
bench_dir=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
source "$bench_dir/runner.sh"
quick=0
[ "${2:-}" = "--quick" ] && quick=1
if [ $quick = 1 ]; then
    sizes=(1920x1080)
    starts=1
else
    sizes=(1280x720 1920x1080 3840x2160)
    starts=3
fi

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

[ -z "$bench_run" ] || echo "== the Windows build under Wine ($bin)"
echo "== codec figures (tandrel-bench)"
if [ -x "$bin/tandrel-bench" ]; then
    "$bin/tandrel-bench" --benchmark_min_time=0.05 2>&1 | grep -v '^\*\*\*' ||
        echo "  codec figures failed"
else
    echo "  tandrel-bench not built (Google Benchmark missing)"
fi

# Start-up, memory and idle CPU of the real game at one size: the default start
# (borderless at the desktop size) beside a bare SDL window's.
start_figures() (
    local size=$1 idle=$2
    bench_setup "$size"
    # CPU nanoseconds of the process's threads (the scheduler's own count: the clock ticks of
    # /proc/PID/stat would measure a quiet menu in steps of 55 us a frame).
    cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
    # Percent of a core the process used over the next $2 seconds.
    cpu_percent() {
        local t0 s0 t1 s1
        t0=$(cpu_ns "$1"); s0=$(date +%s%N)
        sleep "$2"
        t1=$(cpu_ns "$1"); s1=$(date +%s%N)
        awk -v t="$t0" -v u="$t1" -v ns=$((s1 - s0)) \
            'BEGIN { d = u - t; if (d < 0) d = 0; printf "%.4f", 100 * d / ns }'
    }
    # Milliseconds from launching a program until its window is mapped and until its first
    # picture is on screen (a window is mapped before anything is drawn into it), then its
    # pid and window. Without tandrel-first-picture (no X11 headers) only the mapping is
    # seen, through xdotool, and stands for both.
    shown_after() {
        if [ -x "$first_picture" ]; then
            "$first_picture" 1200 $bench_run "$@"
            return
        fi
        local begin pid wid="" ms
        begin=$(date +%s%N)
        $bench_run "$@" >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 2000); do
            wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n 1 || true)
            [ -n "$wid" ] && break
            sleep 0.002
        done
        ms=$(( ($(date +%s%N) - begin) / 1000000 ))
        echo "$ms $ms $pid $wid"
    }
    # Until a process has ended, at most 10 s: one whose parent has gone stays a zombie
    # until init takes it.
    wait_gone() {
        local state
        for _ in $(seq 200); do
            state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null || true)
            if [ -z "$state" ] || [ "$state" = Z ]; then return 0; fi
            sleep 0.05
        done
    }
    local bare=() game=() bare_map=() game_map=() lit="" peak="" bare_peak="" steady="" menu="" line pid wid
    for _ in $(seq "$starts"); do
        # The floor: a bare SDL window cleared to one colour and presented at once.
        read -r mapped ms pid wid < <(shown_after "$bin/tandrel-bare-frame$bench_exe" --first)
        E2E_PIDS+=("$pid")
        if [ "$ms" -ge 0 ]; then
            bare+=("$ms")
            bare_map+=("$mapped")
        fi
        # The floor of memory: the bare window's peak once it shows its picture (it shows it
        # for two seconds, the watch above took more than one).
        line=$(awk '/VmHWM/ { print int($2 / 1024) }' "/proc/$pid/status" 2>/dev/null || true)
        [ -z "$line" ] || { [ -n "$bare_peak" ] && [ "$bare_peak" -ge "$line" ]; } || bare_peak=$line
        wait_gone "$pid"
        read -r mapped ms pid wid < <(cd "$E2E_ROOT" && shown_after "$GAME")
        E2E_PIDS+=("$pid")
        [ -n "$wid" ] && [ "$ms" -ge 0 ] || e2e_fail "no game window"
        game+=("$ms")
        game_map+=("$mapped")
        sleep 0.1
        lit=$(xwd -id "$wid" -silent | convert xwd:- -resize 64x36 -format '%[fx:mean]' info:)
        if [ -z "$menu" ]; then
            # Into the main menu at rest: the logo's 101 frames, the intro's 126, the rise.
            sleep 5
            e2e_mouse() { xdotool mousemove --window "$wid" 5 5; }
            e2e_mouse
            # At 60 frames a second: a percent of a core is 1e6 / 6000 us a frame.
            menu=$(awk -v p="$(cpu_percent "$pid" 3)" 'BEGIN { printf "%.0f", p * 1e4 / 60 }')
            steady=$(awk '/VmRSS/ { print int($2 / 1024) }' "/proc/$pid/status")
            if [ "$idle" = 1 ]; then
                xdotool windowminimize "$wid"
                sleep 1
                minimised=$(awk -v p="$(cpu_percent "$pid" 4)" 'BEGIN { printf "%.2f", p }')
            fi
        fi
        line=$(awk '/VmHWM/ { print int($2 / 1024) }' "/proc/$pid/status")
        [ -n "$peak" ] && [ "$peak" -ge "$line" ] || peak=$line
        kill "$pid"
        wait_gone "$pid"
    done
    local bare_ms game_ms bare_map_ms game_map_ms
    bare_ms=$(printf '%s\n' ${bare[@]+"${bare[@]}"} | median)
    game_ms=$(printf '%s\n' "${game[@]}" | median)
    bare_map_ms=$(printf '%s\n' ${bare_map[@]+"${bare_map[@]}"} | median)
    game_map_ms=$(printf '%s\n' "${game_map[@]}" | median)
    echo "== start-up and memory at $size (default start: borderless at the desktop size)"
    awk -v g="$game_ms" -v b="$bare_ms" -v lit="$lit" -v n="$starts" 'BEGIN {
        printf "  %-40s %6d ms   floor (bare SDL window) %d ms, %.1fx   target <= 2x   (median of %d; picture mean %s)\n",
            "first frame on screen", g, b, (b > 0 ? g / b : 0), n, lit }'
    awk -v g="$game_map_ms" -v b="$bare_map_ms" 'BEGIN {
        printf "  %-40s %6d ms   bare SDL window %d ms, %.1fx   (mapped before its picture)\n",
            "  its window mapped", g, b, (b > 0 ? g / b : 0) }'
    echo "  $(printf '%-40s' 'main menu at rest, CPU per frame') $(printf '%6s' "$menu") us   at 60 frames a second, every thread (the music's mixing too) and the sleeps between frames; the frames alone below"
    local target=250
    [ "$size" = 3840x2160 ] || target=120
    echo "  $(printf '%-40s' 'peak resident memory') $(printf '%6s' "$peak") MB   target <= $target MB   (the highest of the starts; bare SDL window ${bare_peak:-?} MB)"
    echo "  $(printf '%-40s' 'steady resident memory, main menu') $(printf '%6s' "$steady") MB"
    if [ "$idle" = 1 ]; then
        echo "  $(printf '%-40s' 'minimised, CPU') $(printf '%6s' "$minimised") %  of a core   target < 1 %"
        # Inactive: a framed window beside another window that has the focus.
        e2e_prefs 1 1
        (cd "$E2E_ROOT" && exec $bench_run "$GAME") >/dev/null 2>&1 &
        pid=$!
        E2E_PIDS+=("$pid")
        sleep 5
        $bench_run "$bin/tandrel-bare-frame$bench_exe" --idle 6 >/dev/null 2>&1 &
        E2E_PIDS+=($!)
        sleep 1
        awk -v p="$(cpu_percent "$pid" 4)" 'BEGIN {
            printf "  %-40s %6.2f %%  of a core   target < 1 %%\n", "inactive (another window focused), CPU", p }'
        kill "$pid"
    fi
)

for size in "${sizes[@]}"; do
    idle=1
    [ $quick = 1 ] && [ "$size" != 1920x1080 ] && idle=0
    start_figures "$size" "$idle" || echo "  start-up figures at $size failed"
    bash "$bench_dir/frame_figures.sh" "$bin" "$size" || echo "  frame figures at $size failed"
done
