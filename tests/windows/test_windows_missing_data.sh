#!/usr/bin/env bash
# The Windows build under Wine without its data file: the font cannot be read, the asset
# message box (caption "Tandrel::" and the language's error word) is shown on the desktop,
# OK ends the game with a non-zero status, and no preferences are written.
source "$(dirname "$0")/lib.sh"
wine_setup "$1" 1280x720
rm "$E2E_ROOT/game/Tandrel.data"

(cd "$E2E_ROOT/game" && exec "$WINE_SH" "$GAME" /LOG) >"$E2E_ROOT/game.out" 2>&1 &
GAME_PID=$!
E2E_PIDS+=("$GAME_PID")
box=""
for _ in $(seq 300); do
    box=$(xwininfo -root -tree | awk '/"Tandrel::/ {print $1}' | head -n 1 || true)
    [ -n "$box" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended without a message: $(cat "$E2E_ROOT/game.out")"
    sleep 0.2
done
[ -n "$box" ] || e2e_fail "no message box appeared"
title=$(xwininfo -root -tree | grep -o '"Tandrel::[^"]*"' | head -n 1 || true)
[ "$title" = '"Tandrel::Error"' ] || e2e_fail "message box caption $title"
if [ -n "${E2E_SHOTS:-}" ]; then
    mkdir -p /tmp/tandrel-shots
    import -window root /tmp/tandrel-shots/windows-missing-data.png
fi
sleep 0.5
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key --window "$box" Return
e2e_wait_exit 20
[ "$EXIT_CODE" != timeout ] || e2e_fail "the game did not end after OK"
[ "$EXIT_CODE" != 0 ] || e2e_fail "a missing data file ended with status 0"
[ ! -e "$USER_DIR/Tandrel.prefs" ] || e2e_fail "preferences were written after a fatal error"
log=$(ls "$USER_DIR"/Log*.log 2>/dev/null | head -n 1)
[ -n "$log" ] && grep -q $'^Load asset (font):\t\tFAILED' "$log" || e2e_fail "the log tells of no failed font"
echo "PASS missing data file under Wine (status $EXIT_CODE)"
