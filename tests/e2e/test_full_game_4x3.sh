#!/usr/bin/env bash
# A whole game borderless on a 1024 x 768 desktop (4:3), played with clicks only and
# remembered from F2 screenshots, to the result panel with the time; Menu returns to the
# main menu, whose Quit -> No / Yes ends the game with exit code 0.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" 1024x768
e2e_prefs 2
e2e_start_game /LOG

e2e_play 1024x768 menu start play result-menu quit
e2e_wait_exit 10
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Quit -> Yes: $EXIT_CODE"
e2e_check_run_log 1024x768
echo "PASS full game 1024x768"
