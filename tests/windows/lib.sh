# The end-to-end harness for the Windows build under Wine: the game folder holds
# tandrel.exe, its DLLs and data files; the per-user folder is the one in the Wine prefix.
# Everything else (Xvfb, openbox, xdotool, the F2 screenshots) is the Linux harness's.
# Source it, then call wine_setup BIN_DIR [WIDTHxHEIGHT].
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

WINE_SH=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/wine.sh
WINE_PREFIX_DIR=${WINEPREFIX:-${TANDREL_WINDOWS_CACHE:-$HOME/.cache/tandrel-windows}/wine-prefix}

# Wine's server of the game's prefix: wine_server -k ends it and everything it runs.
wine_server() {
    local server=/usr/lib/wine/wineserver64
    [ -x "$server" ] || server=wineserver
    WINEPREFIX=$WINE_PREFIX_DIR "$server" "$@"
}

wine_cleanup() {
    e2e_cleanup
    # The next test starts its own display: no Wine process may stay on this one, Wine's
    # own desktop process neither (a game started beside it on a new display cannot draw).
    "$WINE_SH" wineboot -k >/dev/null 2>&1 || true
    wine_server -k 2>/dev/null || true
    wine_server -w 2>/dev/null || true
    return 0
}

wine_setup() {
    local bin=$1 size=${2:-1920x1080}
    E2E_ROOT=$(mktemp -d /tmp/tandrel-wine-e2e.XXXXXX)
    trap wine_cleanup EXIT
    mkdir -p "$E2E_ROOT/game"
    cp "$bin"/*.exe "$bin"/*.dll "$bin"/Tandrel.* "$E2E_ROOT/game/"
    rm -f "$E2E_ROOT"/game/tandrel-*-tests.exe
    GAME=$E2E_ROOT/game/tandrel.exe
    USER_DIR="$WINE_PREFIX_DIR/drive_c/users/$(id -un)/AppData/Roaming/wendlow game studio/Tandrel"
    # Each test starts as a player who never played.
    rm -rf "$USER_DIR"

    local fifo=$E2E_ROOT/display
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >"$E2E_ROOT/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.1; done
    [ -s "$fifo" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_ROOT/xvfb.log")"
    export DISPLAY=:$(head -n 1 "$fifo")
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >"$E2E_ROOT/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    sleep 0.5
    "$WINE_SH" wineboot -k >/dev/null 2>&1 || true
}

# Starts the game under Wine; sets GAME_PID and WID (the game's window, found by its title,
# "Tandrel" and the version: Wine's own windows belong to the same process).
e2e_start_game() {
    (cd "$E2E_ROOT/game" && exec "$WINE_SH" "$GAME" "$@") >"$E2E_ROOT/game.out" 2>&1 &
    GAME_PID=$!
    E2E_PIDS+=("$GAME_PID")
    WID=""
    local seen=""
    for _ in $(seq 300); do
        WID=$(xdotool search --onlyvisible --name '^Tandrel ' 2>/dev/null | tail -n 1 || true)
        if [ -n "$WID" ] && [ "$WID" = "$seen" ] && xwininfo -id "$WID" >/dev/null 2>&1; then
            break
        fi
        seen=$WID
        WID=""
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended at start: $(cat "$E2E_ROOT/game.out")"
        sleep 0.2
    done
    [ -n "$WID" ] || e2e_fail "no game window appeared"
}
