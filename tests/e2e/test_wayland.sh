#!/usr/bin/env bash
# The game on a Wayland desktop with no GPU: weston on its X11 back end inside Xvfb (a
# headless weston has no seat), the game on SDL's Wayland driver. The studio logo and then
# the main menu appear in weston's output, borderless covering all of it, and what weston
# shows is the very frame F2 saves; a pair of cards is turned by clicks, the in-game menu
# leads back to the main menu, and Escape there ends the game with status 0. Then the game
# on weston's Xwayland: borderless covers the output from its origin; and windowed on
# weston, with a title bar. E2E_SHOTS=1 keeps PNG copies of weston's output in
# /tmp/tandrel-shots.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" 1600x1000
content=$(cd "$1/../content/pictures" && pwd)

export XDG_RUNTIME_DIR=$E2E_ROOT/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No GPU: Mesa's CPU rasteriser serves weston, and SDL's texture behind the game's window.
export LIBGL_ALWAYS_SOFTWARE=1
weston --backend=x11-backend.so --width=1280 --height=720 --socket=tandrel-wayland \
    --xwayland --idle-time=0 --log="$E2E_ROOT/weston.log" >/dev/null 2>&1 &
WESTON_PID=$!
E2E_PIDS+=("$WESTON_PID")
WID=""
for _ in $(seq 150); do
    WID=$(xdotool search --onlyvisible --class "^Weston Compositor$" 2>/dev/null | tail -n 1 || true)
    [ -n "$WID" ] && [ -S "$XDG_RUNTIME_DIR/tandrel-wayland" ] && break
    kill -0 "$WESTON_PID" 2>/dev/null || e2e_fail "weston ended: $(tail -5 "$E2E_ROOT/weston.log")"
    sleep 0.2
done
[ -n "$WID" ] || e2e_fail "weston showed no output window"
# Its desktop shell's panel and background are drawn before any client comes.
sleep 2

# weston's output, as the X server shows its window.
output() { import -window "$WID" "$1"; }

e2e_prefs 2
(cd "$E2E_ROOT" && exec env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=tandrel-wayland \
    "$GAME" /LOG) >"$E2E_ROOT/game.out" 2>&1 &
GAME_PID=$!
E2E_PIDS+=("$GAME_PID")

# The studio logo, as wide as the screen from its top-left corner: the first picture of
# the game in the output is it (the logo's PNG resized by ImageMagick differs a little).
mkdir -p "$E2E_ROOT/work"
convert "$content/kup_16x9.png" -resize '1280x720!' -alpha off "$E2E_ROOT/work/studio-logo.png"
logo=""
for i in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended at start: $(cat "$E2E_ROOT/game.out")"
    shot=$E2E_ROOT/work/start-$i.png
    output "$shot"
    difference=$(compare -metric RMSE -alpha off "$shot" "$E2E_ROOT/work/studio-logo.png" null: 2>&1 |
        sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' || true)
    echo "output $i: $difference from the studio logo"
    if awk -v d="${difference:-1}" 'BEGIN { exit !(d < 0.05) }'; then
        logo=$shot
        break
    fi
    sleep 0.1
done
[ -n "$logo" ] || e2e_fail "the studio logo never appeared in weston's output"

log=$E2E_ROOT/game/$(cd "$E2E_ROOT/game" && ls Log*.log | head -n 1)
e2e_play 1280x720 menu
# What weston shows is the very frame F2 saves but for the pointer, which weston draws into
# its output itself: it rests in the top-left corner, left out of the comparison.
e2e_mouse 5 5
sleep 0.5
frame=$(e2e_screenshot "$E2E_ROOT/game")
[ -n "$frame" ] || e2e_fail "F2 wrote no screenshot"
output "bmp3:$E2E_ROOT/work/menu-in-weston.bmp"
corner() { convert "$1" -alpha off -fill black -draw 'rectangle 0,0 63,63' "$2"; }
corner "$frame" "$E2E_ROOT/work/frame-cornerless.png"
corner "$E2E_ROOT/work/menu-in-weston.bmp" "$E2E_ROOT/work/weston-cornerless.png"
differing=$(compare -metric AE "$E2E_ROOT/work/frame-cornerless.png" \
    "$E2E_ROOT/work/weston-cornerless.png" null: 2>&1 || true)
[ "$differing" = "0" ] || e2e_fail "weston shows $differing pixels other than the frame (E2E_KEEP=1 keeps them)"
e2e_play 1280x720 start part:1 game-quit
grep -q $'^Opening screen (Borderless):\t\tOK' "$log" || e2e_fail "log: $(grep Opening "$log")"
grep -q $'^Video driver:\t\twayland' "$log" || e2e_fail "log: $(grep 'Video driver' "$log")"
grep -q $'^Renderer:\t\tsoftware' "$log" || e2e_fail "log: $(grep Renderer "$log")"

e2e_key Escape
e2e_wait_exit 15
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Escape in the main menu: $EXIT_CODE"
e2e_check_run_log 1280x720

# Under weston's Xwayland its window manager places X windows itself and ignores a move:
# borderless still covers the output from its origin.
xdisplay=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_ROOT/weston.log" |
    tail -n 1)
[ -n "$xdisplay" ] || e2e_fail "weston started no Xwayland: $(tail -5 "$E2E_ROOT/weston.log")"
# weston starts its X server and window manager at the first X client: a desktop has them
# running before a game starts, so the test waits for the window manager to announce itself.
for _ in $(seq 50); do
    DISPLAY=$xdisplay xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.2
done
DISPLAY=$xdisplay xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    e2e_fail "weston's X window manager did not start"
e2e_prefs 2
(cd "$E2E_ROOT" && exec env DISPLAY="$xdisplay" SDL_VIDEODRIVER=x11 "$GAME") \
    >"$E2E_ROOT/game-xwayland.out" 2>&1 &
GAME_PID=$!
E2E_PIDS+=("$GAME_PID")
geometry=none
for _ in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null ||
        e2e_fail "the game ended under Xwayland: $(cat "$E2E_ROOT/game-xwayland.out")"
    xwid=$(DISPLAY=$xdisplay xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null |
        tail -n 1 || true)
    if [ -n "$xwid" ]; then
        geometry=$(DISPLAY=$xdisplay xwininfo -id "$xwid" | awk '
            /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
            /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
        [ "$geometry" = "1280x720+0+0" ] && break
    fi
    sleep 0.2
done
[ "$geometry" = "1280x720+0+0" ] ||
    e2e_fail "borderless under Xwayland at $geometry, not 1280x720+0+0"
sleep 1
output "$E2E_ROOT/work/xwayland-borderless.png"
kill -TERM "$GAME_PID"
e2e_wait_exit 15
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after SIGTERM under Xwayland: $EXIT_CODE"

# Windowed on weston, which draws no title bar for its clients: SDL draws one with libdecor's
# plugin, a near-black bar as wide as the window (about 24 rows), which nothing else on the
# output shows (weston's own panel is grey).
e2e_prefs 1 0
(cd "$E2E_ROOT" && exec env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=tandrel-wayland \
    "$GAME") >"$E2E_ROOT/game-windowed.out" 2>&1 &
GAME_PID=$!
E2E_PIDS+=("$GAME_PID")
bar=0
for i in $(seq 40); do
    kill -0 "$GAME_PID" 2>/dev/null ||
        e2e_fail "the game ended in a window: $(cat "$E2E_ROOT/game-windowed.out")"
    output "bmp3:$E2E_ROOT/work/windowed-$i.bmp"
    bar=$(e2e_bmp near "$E2E_ROOT/work/windowed-$i.bmp" 0 33 1280 720 3 2 2 12)
    [ "$bar" -gt 10000 ] && break
    sleep 0.5
done
[ "$bar" -gt 10000 ] || e2e_fail "the window on weston has no title bar ($bar title-bar pixels)"
cp "$E2E_ROOT/work/windowed-$i.bmp" "$E2E_ROOT/work/windowed.bmp"
kill -TERM "$GAME_PID"
e2e_wait_exit 15
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after SIGTERM in a window: $EXIT_CODE"

if [ -n "${E2E_SHOTS:-}" ]; then
    mkdir -p /tmp/tandrel-shots
    cp "$logo" /tmp/tandrel-shots/wayland-studio-logo.png
    convert "$E2E_ROOT/work/menu-in-weston.bmp" /tmp/tandrel-shots/wayland-menu.png
    cp "$E2E_ROOT/work/xwayland-borderless.png" /tmp/tandrel-shots/
    convert "$E2E_ROOT/work/windowed.bmp" /tmp/tandrel-shots/wayland-windowed.png
    echo "kept wayland-studio-logo, wayland-menu, xwayland-borderless and wayland-windowed PNGs"
fi
echo "PASS wayland"
