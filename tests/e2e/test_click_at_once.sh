#!/usr/bin/env bash
# A fast hand: with Credits lit under the pointer, one xdotool command moves the pointer
# onto Start and clicks there at once, so the game sees the move and the click in the same
# frame. The click acts where it is made: a board is dealt, Credits does not open. At
# 1280 x 720 in a window, or borderless at the size given as a second argument.
source "$(dirname "$0")/lib.sh"
size=${2:-$(e2e_size 1280x720)}
e2e_setup_at "$1" "$size"
e2e_start_game
e2e_play "$size" click-at-once
echo "PASS click at once $size"
