#!/usr/bin/env bash
# A whole game at 1280 x 720 in a window (or at the size given, see e2e_size) on SDL's OpenGL
# renderer (Mesa's CPU rasteriser under Xvfb), where a frame that repeats the one shown is
# neither drawn nor presented: what the X window shows is the very frame F2 saves, at the main
# menu, on the result panel and back in the main menu after a game; Quit -> No / Yes ends the
# game with exit code 0.
source "$(dirname "$0")/lib.sh"
size=${2:-$(e2e_size 1280x720)}
e2e_setup_at "$1" "$size"
export SDL_RENDER_DRIVER=opengl LIBGL_ALWAYS_SOFTWARE=1
e2e_start_game /LOG

e2e_play "$size" menu window-shows-frame start play window-shows-frame new-game game-quit \
    window-shows-frame quit
e2e_wait_exit 10
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Quit -> Yes: $EXIT_CODE"
e2e_check_run_log "$size"
log=$(ls "$E2E_ROOT"/game/Log*.log | head -n 1)
grep -q $'^Renderer:\t\topengl' "$log" || e2e_fail "log: $(grep Renderer "$log")"
echo "PASS OpenGL game $size"
