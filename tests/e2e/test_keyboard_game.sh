#!/usr/bin/env bash
# A whole game with the keyboard alone, at 1280 x 720 in a window (or borderless at the size
# given as a second argument). The pointer is parked outside the window before the game
# starts and never moves again. Arrows and Return through the main menu, the board, the
# result panel's New game, the in-game menu's Quit -> yes and the settings, where the
# language is changed and applied; the main menu's Quit -> yes ends the game with exit
# code 0, the preferences hold the new language and the next start shows the very same
# main menu. E2E_SHOTS=1 keeps PNG copies of the focus ring in /tmp/tandrel-shots.
source "$(dirname "$0")/lib.sh"
size=${2:-$(e2e_size 1280x720)}
e2e_setup_at "$1" "$size"
prefs=$E2E_ROOT/game/Tandrel.prefs
printf 'Language = en_GB\r\n' >>"$prefs"

read -r desk_w desk_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
xdotool mousemove $((desk_w - 1)) $((desk_h - 1))
park=$(xdotool getmouselocation | cut -d' ' -f1,2)
e2e_start_game /LOG
if [ "$size" = 1280x720 ]; then
    read -r wx wy < <(xwininfo -id "$WID" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
    [ $((desk_w - 1)) -ge $((wx + 1280)) ] || [ $((desk_h - 1)) -ge $((wy + 720)) ] ||
        e2e_fail "the window at $wx,$wy covers the parked pointer"
fi

# Steps of play_keyboard.py; the pointer must still be where it was parked after each.
keys() {
    local step
    for step in "$@"; do
        python3 "$E2E_DIR/play_keyboard.py" "$step" --wid "$WID" --shots "$E2E_ROOT/game" \
            --work "$E2E_ROOT/work" --size "$size" || e2e_fail "step $step (E2E_KEEP=1 keeps the screenshots)"
        [ "$(xdotool getmouselocation | cut -d' ' -f1,2)" = "$park" ] || e2e_fail "the pointer moved during $step"
    done
}

keys menu play new-game game-quit language quit
e2e_wait_exit 10
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Quit -> yes: $EXIT_CODE"
grep -q $'^Language = de_DE\r$' "$prefs" || e2e_fail "preferences: $(cat -A "$prefs")"
e2e_check_run_log "$size"

# The next start comes up in the language chosen.
e2e_start_game
keys same-menu:menu-new
e2e_quit_with_escape
[ "$EXIT_CODE" = "0" ] || e2e_fail "restart: exit code $EXIT_CODE"

if [ -n "${E2E_SHOTS:-}" ]; then
    mkdir -p /tmp/tandrel-shots
    suffix=""
    [ "$size" = 1280x720 ] || suffix=-$size
    for name in focus-down focus-up focus-corner; do
        convert "$E2E_ROOT/work/$name.bmp" "/tmp/tandrel-shots/$name$suffix.png"
        echo "kept /tmp/tandrel-shots/$name$suffix.png"
    done
fi
echo "PASS keyboard game $size"
