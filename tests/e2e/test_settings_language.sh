#!/usr/bin/env bash
# The language from the settings, at 1280 x 720 in a window. A game started in German gives
# the pictures to compare with: its main menu, help, credits, settings and in-game menu.
# Then an English game: a language picked and cancelled changes nothing; German picked and
# applied slides the panel out already in German, and the main menu, help, credits,
# settings and in-game menu are the very pictures of the German game. Quit -> Yes writes
# the language to the preferences, and the next start is German again.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" 1600x900

prefs=$E2E_ROOT/game/Tandrel.prefs
e2e_prefs 1
printf 'Language = de_DE\r\n' >>"$prefs"
e2e_start_game
e2e_play 1280x720 main-menu keep-panels:de
e2e_quit_with_escape
[ "$EXIT_CODE" = "0" ] || e2e_fail "German game: exit code $EXIT_CODE"

# Language, music, sounds, mode, size: English down the list, German is five clicks away.
e2e_prefs 1
printf 'Language = en_GB\r\n' >>"$prefs"
e2e_start_game /LOG
e2e_play 1280x720 main-menu settings row:language:1 cancel row:language:5 apply:de same-panels:de quit
e2e_wait_exit 10
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Quit -> Yes: $EXIT_CODE"
grep -q $'^Language = de_DE\r$' "$prefs" || e2e_fail "preferences: $(cat -A "$prefs")"
grep -q $'^GameScreen = 1\r$' "$prefs" || e2e_fail "preferences: $(cat -A "$prefs")"
e2e_check_run_log 1280x720

e2e_start_game
e2e_play 1280x720 same-menu:menu-de
e2e_quit_with_escape
[ "$EXIT_CODE" = "0" ] || e2e_fail "restart: exit code $EXIT_CODE"
e2e_keep_shots settings-de help-de game-menu-de
echo "PASS settings language"
