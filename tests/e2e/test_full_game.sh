#!/usr/bin/env bash
# A whole game at 1280 x 720 in a window (or at the size given, see e2e_size), played with
# clicks only and remembered from F2 screenshots, to the result panel with the time; New game
# deals a fresh face-down board, the in-game Quit -> Yes returns to the main menu, whose Quit
# -> No / Yes ends the game with exit code 0. E2E_SHOTS=1 keeps PNG copies of the pictures in
# /tmp/tandrel-shots.
source "$(dirname "$0")/lib.sh"
size=${2:-$(e2e_size 1280x720)}
e2e_setup_at "$1" "$size"
e2e_start_game /LOG

e2e_play "$size" menu start play new-game game-quit quit
e2e_wait_exit 10
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Quit -> Yes: $EXIT_CODE"
e2e_check_run_log "$size"
e2e_keep_shots board wrong fading result
echo "PASS full game $size"
