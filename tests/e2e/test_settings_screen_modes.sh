#!/usr/bin/env bash
# Screen modes by the settings on a 1600 x 900 desktop, starting in German in a 1024 x 576
# window: windowed -> full screen (the screen is the desktop's size) -> borderless (a
# window of the desktop's size), the title intro again after each apply. Quit -> Yes writes
# the choices to the preferences; the next start is borderless again with the same main
# menu and the same settings.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" 1600x900
# In full screen the game sums the pointer's moves itself; Xvfb reports no raw motion for
# xdotool's moves, so SDL is asked to read them from ordinary motion instead.
export SDL_MOUSE_RELATIVE_MODE_WARP=1

prefs=$E2E_ROOT/game/Tandrel.prefs
e2e_prefs 1 0
printf 'Language = de_DE\r\nSounds = 0\r\n' >>"$prefs"
e2e_start_game /LOG

window_state() { xprop -id "$WID" _NET_WM_STATE; }
window_size() { xwininfo -id "$WID" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }

# Windowed -> borderless -> full screen.
e2e_play 1024x576 main-menu settings row:mode:2 greyed apply-reopen:1600x900
WID=$(cat "$E2E_ROOT/work/wid")
window_state | grep -q _NET_WM_STATE_FULLSCREEN || e2e_fail "not full screen: $(window_state)"
[ "$(window_size)" = "1600x900" ] || e2e_fail "full screen window $(window_size)"

# Full screen -> windowed -> borderless.
e2e_play 1600x900 settings row:mode:2 greyed
cp "$E2E_ROOT/work/settings.bmp" "$E2E_ROOT/work/settings-chosen.bmp"
e2e_play 1600x900 apply-reopen:1600x900
WID=$(cat "$E2E_ROOT/work/wid")
! window_state | grep -q _NET_WM_STATE_FULLSCREEN || e2e_fail "borderless is full screen: $(window_state)"
[ "$(window_size)" = "1600x900" ] || e2e_fail "borderless window $(window_size)"
e2e_play 1600x900 quit
e2e_wait_exit 10
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Quit -> Yes: $EXIT_CODE"
for line in "GameScreen = 2" "Resolution = 0" "Language = de_DE" "Sounds = 0"; do
    grep -q "^$line"$'\r$' "$prefs" || e2e_fail "preferences lack \"$line\": $(cat -A "$prefs")"
done
log=$(ls "$E2E_ROOT"/game/Log*.log | head -n 1)
for mode in Windowed Fullscreen Borderless; do
    grep -q "^Opening screen ($mode):"$'\t\tOK' "$log" || e2e_fail "the log tells of no $mode screen"
done
! grep -n "FAILED" "$log" || e2e_fail "the run log reports a failure"

# The next start: borderless, the same German main menu, the same settings.
e2e_start_game
! window_state | grep -q _NET_WM_STATE_FULLSCREEN || e2e_fail "restart: full screen"
[ "$(window_size)" = "1600x900" ] || e2e_fail "restart: window $(window_size)"
e2e_play 1600x900 same-menu:menu same-settings:settings-chosen
e2e_quit_with_escape
[ "$EXIT_CODE" = "0" ] || e2e_fail "restart: exit code $EXIT_CODE"
echo "PASS settings screen modes"
