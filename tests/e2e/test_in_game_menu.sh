#!/usr/bin/env bash
# The in-game menu at 1280 x 720 in a window (or at the size given, see e2e_size), a few turns
# into a game: Escape opens it over the dimmed board, Resume and Escape return to the same
# board, Quit -> No returns to the menu, Restart deals anew, all face down; Quit -> Yes
# returns to the main menu, whose Quit -> No / Yes ends the game with exit code 0. What the X
# window shows is the very frame F2 saves: after the title intro, with the in-game menu at
# rest and after it (frames sent to the window only where they changed). E2E_SHOTS=1 keeps PNG
# copies of the pictures in /tmp/tandrel-shots.
source "$(dirname "$0")/lib.sh"
size=${2:-$(e2e_size 1280x720)}
e2e_setup_at "$1" "$size"
e2e_start_game /LOG

e2e_play "$size" menu window-shows-frame start game-menu game-quit quit
e2e_wait_exit 10
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Quit -> Yes: $EXIT_CODE"
e2e_check_run_log "$size"
e2e_keep_shots game-menu game-quit
echo "PASS in-game menu"
