#!/usr/bin/env bash
# From borderless on a 1600 x 900 desktop to a 1024 x 576 window by the settings. German and
# sound effects off first (applied without a new screen), then windowed at 1024 x 576: the
# window size row answers only once the mode reads windowed; apply opens a new window of
# that size, the title intro plays again, the main menu's buttons answer at their new
# places and a whole game is played there, ending on a German result panel. Quit -> Yes
# writes every choice to the preferences.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" 1600x900

prefs=$E2E_ROOT/game/Tandrel.prefs
e2e_prefs 2
printf 'Language = en_GB\r\nSounds = 1\r\n' >>"$prefs"
e2e_start_game /LOG
first=$WID

# Mode: borderless -> full screen -> windowed. Size: 1280 x 720 -> ... -> 1024 x 576.
e2e_play 1600x900 main-menu settings row:language:5 row:sounds:1 apply \
    settings greyed row:mode:2 row:size:8 apply-reopen:1024x576
WID=$(cat "$E2E_ROOT/work/wid")
[ "$WID" != "$first" ] || e2e_fail "the game kept its borderless window"
geometry=$(xwininfo -id "$WID" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = "1024x576" ] || e2e_fail "window $geometry after apply"

e2e_play 1024x576 menu start play result-de result-menu quit
e2e_wait_exit 10
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Quit -> Yes: $EXIT_CODE"
for line in "GameScreen = 1" "Resolution = 0" "Language = de_DE" "Sounds = 0" "Music = 0"; do
    grep -q "^$line"$'\r$' "$prefs" || e2e_fail "preferences lack \"$line\": $(cat -A "$prefs")"
done
# The log tells of the second screen, and the board was laid out for it.
log=$(ls "$E2E_ROOT"/game/Log*.log | head -n 1)
grep -A 2 $'^Opening screen (Windowed):\t\tOK' "$log" | grep -q $'^Screenwidth:\t\t1024' ||
    e2e_fail "the log tells of no 1024 x 576 window"
e2e_check_run_log 1024x576
e2e_keep_shots result
echo "PASS settings screen"
