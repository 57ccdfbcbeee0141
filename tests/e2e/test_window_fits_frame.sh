#!/usr/bin/env bash
# The very first start in a window (no framed window shown yet in this run) on a desktop
# just larger than the saved size: 1280 x 720 on 1300 x 740 would run off the screen once
# the window manager frames it, so the window opens at 1024 x 576, the largest listed size
# that fits with its frame, and its frame lies wholly on the desktop. The size is kept.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" 1300x740
e2e_prefs 1 1
e2e_start_game /LOG
sleep 2
shot=$(e2e_screenshot "$E2E_ROOT/game")
[ -n "$shot" ] || e2e_fail "no screenshot"
size=$(e2e_bmp size "$shot")
[ "$size" = "1024 576" ] || e2e_fail "screen $size, not 1024 576"
# The frame's outer edges: the window's place and size widened by its frame.
read -r x y width height < <(xwininfo -id "$WID" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
read -r l r t b < <(xprop -id "$WID" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
[ -n "$b" ] && [ $((l + r + t + b)) -gt 0 ] || e2e_fail "the window has no frame"
edges="$((x - l)) $((y - t)) $((x + width + r)) $((y + height + b))"
echo "window ${width}x${height}+${x}+${y}, framed from corner to corner: $edges"
read -r x0 y0 x1 y1 <<<"$edges"
[ "$x0" -ge 0 ] && [ "$y0" -ge 0 ] && [ "$x1" -le 1300 ] && [ "$y1" -le 740 ] ||
    e2e_fail "the framed window runs off the 1300 x 740 desktop: $edges"
e2e_quit_with_escape
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code $EXIT_CODE"
grep -q "Resolution = 0" "$E2E_ROOT/game/Tandrel.prefs" ||
    e2e_fail "preferences: $(cat "$E2E_ROOT/game/Tandrel.prefs")"
echo "PASS window fits with its frame"
