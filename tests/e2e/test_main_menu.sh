#!/usr/bin/env bash
# First start with no preferences: borderless at the desktop size, the intro ends with the
# main menu at rest where the layout rules put it, hovering Start shows its hover strip,
# Escape ends the game with exit code 0 and the preferences land in the per-user folder.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" 1920x1080
e2e_start_game /LOG

# At 1920 x 1080 the menu is 515 x 650 at x 703 and rests at y 1081 - 25 * 27 = 406; the
# Start strip (45 high) sits 650 * 260 / 1404 = 120 below the panel's top. Hover works only
# once the menu is at rest: the pointer goes over Start and away again until the only
# change between the two pictures is the Start strip lighting up.
strip_top=$((406 + 120))
sleep 3
box=none
for _ in $(seq 15); do
    e2e_mouse 960 $((strip_top + 22))
    hover=$(e2e_screenshot)
    [ -n "$hover" ] || e2e_fail "F2 wrote no screenshot"
    e2e_mouse 5 5
    rest=$(e2e_screenshot)
    box=$(e2e_bmp diffbox "$rest" "$hover")
    echo "hover changed: $box"
    [ "$box" = "none" ] && continue
    read -r x0 y0 x1 y1 <<<"$box"
    [ "$x0" -ge 703 ] && [ "$x1" -lt $((703 + 515)) ] && [ "$y0" -ge "$strip_top" ] &&
        [ "$y1" -lt $((strip_top + 45)) ] && break
    box=none
done
[ "$box" != "none" ] || e2e_fail "the Start strip never lit up alone at its place"
[ "$(e2e_bmp size "$hover")" = "1920 1080" ] || e2e_fail "screenshot size $(e2e_bmp size "$hover")"
reds=$(e2e_bmp near "$hover" "$x0" "$y0" "$x1" "$y1" 219 63 81 40)
[ "$reds" -gt 50 ] || e2e_fail "no hover colour in the Start strip ($reds pixels)"

e2e_key Escape
e2e_wait_exit 10
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Escape: $EXIT_CODE"

prefs="$USER_DIR/Tandrel.prefs"
[ -f "$prefs" ] || e2e_fail "no preferences written"
grep -q "GameScreen = 2" "$prefs" || e2e_fail "preferences: $(cat "$prefs")"
log=$(ls "$USER_DIR"/Log*.log | head -n 1)
grep -q $'Opening screen (Borderless):\t\tOK' "$log" || e2e_fail "log lacks the opening line"
grep -q $'Screenwidth:\t\t1920' "$log" || e2e_fail "log lacks the screen width"
echo "PASS main menu"
