#!/usr/bin/env bash
# Help and credits borderless on a 1366 x 768 desktop (or at the size given, see e2e_size):
# each opens from the main menu, a click anywhere on it but its close area (or beside it) does
# nothing, and both the close area and Escape return to the very same main menu; Escape then
# ends the game.
source "$(dirname "$0")/lib.sh"
size=${2:-$(e2e_size 1366x768)}
e2e_setup_at "$1" "$size"
e2e_start_game /LOG

e2e_play "$size" menu help-credits
e2e_quit_with_escape
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Escape: $EXIT_CODE"
echo "PASS help and credits"
