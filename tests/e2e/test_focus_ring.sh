#!/usr/bin/env bash
# The keyboard's focus ring stands out against what lies around it, at 3:1 or more, on a
# card face down, the same card face up and the yes and no pictures of a confirmation, and
# stays within the card's margin on the board; at 1280 x 720 in a window (or borderless at
# the size given as a second argument). E2E_SHOTS=1 keeps PNG copies in /tmp/tandrel-shots.
source "$(dirname "$0")/lib.sh"
size=${2:-$(e2e_size 1280x720)}
e2e_setup_at "$1" "$size"
printf 'Language = en_GB\r\n' >>"$E2E_ROOT/game/Tandrel.prefs"
# The pointer stays away: a hovered card or button would change under it.
xdotool mousemove 0 0
e2e_start_game
python3 "$E2E_DIR/play_keyboard.py" focus-ring --wid "$WID" --shots "$E2E_ROOT/game" \
    --work "$E2E_ROOT/work" --size "$size" || e2e_fail "focus ring (E2E_KEEP=1 keeps the screenshots)"
e2e_keep_shots ring-back ring-face ring-yes
echo "PASS focus ring"
