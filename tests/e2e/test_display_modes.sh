#!/usr/bin/env bash
# Each display mode opens at its size: full screen and borderless at the desktop size,
# windowed at the chosen window size (1280 x 720 by default).
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" 1600x900

# A saved window size larger than the desktop (1920 x 1080 on 1600 x 900) opens the largest
# size of the list that fits instead, so no part of the window is out of reach.
for case in "0 1600 900" "1 1280 720" "2 1600 900" "1:3 1366 768"; do
    read -r mode width height <<<"$case"
    resolution=1
    if [[ "$mode" == *:* ]]; then resolution=${mode#*:}; mode=${mode%:*}; fi
    # Preferences beside the game: they are used, and screenshots land there too.
    printf '[Settings]\r\nGameScreen = %s\r\nResolution = %s\r\nMusic = 0\r\n' "$mode" "$resolution" \
        >"$E2E_ROOT/game/Tandrel.prefs"
    rm -f "$E2E_ROOT"/game/Tandrel*.bmp
    e2e_start_game
    sleep 2
    shot=$(e2e_screenshot "$E2E_ROOT/game")
    [ -n "$shot" ] || e2e_fail "mode $mode: no screenshot"
    size=$(e2e_bmp size "$shot")
    [ "$size" = "$width $height" ] || e2e_fail "mode $mode: screen $size, expected $width $height"
    geometry=$(xwininfo -id "$WID" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
    [ "$geometry" = "$width $height" ] || e2e_fail "mode $mode: window $geometry"
    echo "mode $mode (resolution $resolution): $size"
    e2e_quit_with_escape
    [ "$EXIT_CODE" = "0" ] || e2e_fail "mode $mode: exit code $EXIT_CODE"
done
echo "PASS display modes"
