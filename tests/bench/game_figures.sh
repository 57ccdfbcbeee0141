#!/usr/bin/env bash
# Prints the game's own figures at 1920 x 1080 under Xvfb: time from process start to the
# first frame on screen, CPU time per frame in the main menu, CPU use while minimised and
# peak memory. Figures only; nothing here passes or fails.
# Targets: first frame within 1 s; at most 4 ms CPU per frame; under 1% of a core inactive.
source "$(dirname "$0")/../e2e/lib.sh"
e2e_setup "$1" 1920x1080
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start=$(date +%s%N)
(cd "$E2E_ROOT" && exec "$GAME") >"$E2E_ROOT/game.out" 2>&1 &
GAME_PID=$!
E2E_PIDS+=("$GAME_PID")
# The window is shown once the screen is filled; the studio logo is on it two frames
# later. Polling for the window is cheap, so it does not slow the start it measures.
WID=""
for _ in $(seq 1000); do
    WID=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | tail -n 1 || true)
    [ -n "$WID" ] && break
    sleep 0.005
done
shown=$(date +%s%N)
[ -n "$WID" ] || e2e_fail "no game window"
sleep 0.1
lit=$(xwd -id "$WID" -silent | convert xwd:- -resize 64x36 -format '%[fx:mean]' info:)
echo "first frame: window shown $(((shown - start) / 1000000)) ms after process start, picture mean $lit (target 1000 ms)"

sleep 5  # into the main menu, at rest
e2e_mouse 5 5
t0=$(cpu_ticks "$GAME_PID"); s0=$(date +%s%N)
sleep 5
t1=$(cpu_ticks "$GAME_PID"); s1=$(date +%s%N)
frames=$(( (s1 - s0) * 60 / 1000000000 ))
echo "main menu: $(( (t1 - t0) * 1000 * 1000 / hz / frames )) us CPU per frame over $frames frames (target 4000 us)"

xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
sleep 0.3
xdotool windowminimize "$WID"
sleep 1
t0=$(cpu_ticks "$GAME_PID"); s0=$(date +%s%N)
sleep 10
t1=$(cpu_ticks "$GAME_PID"); s1=$(date +%s%N)
awk -v t=$((t1 - t0)) -v hz="$hz" -v ns=$((s1 - s0)) \
    'BEGIN { printf "minimised: %.2f %% of a core (target < 1 %%)\n", 100 * t / hz / (ns / 1e9) }'
echo "peak memory: $(awk '/VmHWM/{print $2, $3}' "/proc/$GAME_PID/status")"
kill "$GAME_PID"
