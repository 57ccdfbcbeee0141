#!/usr/bin/env bash
# Makes the README's pictures again with the game's own F2: the main menu at rest and a
# game in progress, at 1280 x 720 under Xvfb, written as PNG to docs/.
#
#   scripts/screenshots.sh [BIN_DIR]      (default build/bin)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/docs
source tests/e2e/lib.sh
e2e_setup "$(cd "${1:-build/bin}" && pwd)" 1280x720
# Borderless at the whole 1280 x 720 screen, English, quiet.
printf '[Settings]\r\nGameScreen = 2\r\nMusic = 0\r\nSounds = 0\r\nLanguage = en_GB\r\n' \
    >"$E2E_ROOT/game/Tandrel.prefs"
e2e_start_game
e2e_play 1280x720 menu start part:9
mkdir -p "$out"
convert "$E2E_ROOT/work/menu.bmp" -strip "$out/main-menu.png"
convert "$E2E_ROOT/work/part.bmp" -strip "$out/game-in-progress.png"
e2e_key Escape
echo "wrote $out/main-menu.png and $out/game-in-progress.png"
