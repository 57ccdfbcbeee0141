# Shared harness for the end-to-end tests: runs the real game in a real window under
# Xvfb with openbox, in a fresh home and game folder per test, and drives it with xdotool.
# Source it, then call e2e_setup BIN_DIR [WIDTHxHEIGHT].

set -euo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_PIDS=()

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_cleanup() {
    for pid in "${E2E_PIDS[@]+"${E2E_PIDS[@]}"}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "${E2E_ROOT:-}" ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$E2E_ROOT"
    return 0
}

# A fresh X display with a window manager, and a game folder holding copies of the game
# and its data files (the game reads its files beside its own executable).
e2e_setup() {
    local bin=$1 size=${2:-1920x1080}
    E2E_ROOT=$(mktemp -d /tmp/tandrel-e2e.XXXXXX)
    trap e2e_cleanup EXIT
    export HOME=$E2E_ROOT/home
    export XDG_DATA_HOME=$HOME/.local/share
    mkdir -p "$HOME" "$E2E_ROOT/game"
    cp "$bin/tandrel" "$bin/Tandrel.data" "$bin/Tandrel.languages" "$E2E_ROOT/game/"
    [ -f "$bin/Tandrel.pointer" ] && cp "$bin/Tandrel.pointer" "$E2E_ROOT/game/"
    GAME=$E2E_ROOT/game/tandrel
    USER_DIR="$XDG_DATA_HOME/wendlow game studio/Tandrel"

    # Xvfb picks a free display itself and tells us which one.
    local fifo=$E2E_ROOT/display
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >"$E2E_ROOT/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.1; done
    [ -s "$fifo" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_ROOT/xvfb.log")"
    export DISPLAY=:$(head -n 1 "$fifo")
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || e2e_fail "Xvfb does not answer on $DISPLAY"
    openbox >"$E2E_ROOT/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    sleep 0.5
    export SDL_AUDIODRIVER=dummy
}

# Starts the game with the given arguments; sets GAME_PID and WID.
e2e_start_game() {
    (cd "$E2E_ROOT" && exec "$GAME" "$@") >"$E2E_ROOT/game.out" 2>&1 &
    GAME_PID=$!
    E2E_PIDS+=("$GAME_PID")
    WID=""
    local seen=""
    for _ in $(seq 300); do
        # The window is created hidden and shown once the screen is filled. In full screen
        # SDL may make the window again while it picks the renderer, so a window counts
        # only once it is still the one found a moment later.
        WID=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | tail -n 1 || true)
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

# Waits for the game to end; sets EXIT_CODE ("timeout" when it did not end).
e2e_wait_exit() {
    local timeout=${1:-10}
    for _ in $(seq $((timeout * 10))); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        EXIT_CODE=timeout
        return
    fi
    EXIT_CODE=0
    wait "$GAME_PID" || EXIT_CODE=$?
}

# Escape ends the game from the main menu; during the intro it does nothing, so it is
# pressed once a second until the game has ended (at most `timeout` seconds).
e2e_quit_with_escape() {
    local timeout=${1:-30}
    for _ in $(seq "$timeout"); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        e2e_key Escape
        e2e_wait_exit 1
        [ "$EXIT_CODE" != timeout ] && return
    done
    e2e_wait_exit 1
}

e2e_key() {
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
    xdotool key --window "$WID" "$@"
}

e2e_mouse() { xdotool mousemove --window "$WID" "$1" "$2"; }

e2e_click() {
    e2e_mouse "$1" "$2"
    sleep 0.1
    xdotool click --window "$WID" 1
}

# Takes an F2 screenshot and prints the path of the new BMP file.
e2e_screenshot() {
    local dir=${1:-$USER_DIR} before after
    before=$(ls "$dir"/Tandrel*.bmp 2>/dev/null | wc -l)
    # The name has a one-second resolution: wait so each shot gets a file of its own.
    sleep 1.05
    # A busy machine may lose a key to a window that is still taking the focus: try again.
    for _ in 1 2 3; do
        e2e_key F2
        for _ in $(seq 50); do
            after=$(ls "$dir"/Tandrel*.bmp 2>/dev/null | wc -l)
            [ "$after" -gt "$before" ] && break 2
            sleep 0.1
        done
    done
    ls -t "$dir"/Tandrel*.bmp 2>/dev/null | head -n 1
}

# Pixel and geometry checks on a BMP screenshot.
e2e_bmp() { python3 "$E2E_DIR/bmp_check.py" "$@"; }

# The size a test that plays at any size plays at when given none: TANDREL_E2E_SIZE runs
# the suite at one size (ctest -L e2e with TANDREL_E2E_SIZE=1024x768), else its own.
e2e_size() { echo "${TANDREL_E2E_SIZE:-$1}"; }

# The game at SIZE: 1280x720 is a window of that size on a larger display, any other size
# borderless on a display of that size.
e2e_setup_at() {
    if [ "$2" = 1280x720 ]; then
        e2e_setup "$1" 1600x900
        e2e_prefs 1
    else
        e2e_setup "$1" "$2"
        e2e_prefs 2
    fi
}

# Preferences beside the game: they are used, and screenshots and the run log land there.
e2e_prefs() {
    printf '[Settings]\r\nGameScreen = %s\r\nResolution = %s\r\nMusic = 0\r\n' "$1" "${2:-1}" \
        >"$E2E_ROOT/game/Tandrel.prefs"
}

# Runs steps of play_memory.py on the game window of the given size (see there); its
# screenshots and reference pictures go to $E2E_ROOT/work (E2E_KEEP=1 keeps them).
e2e_play() {
    local size=$1 step
    shift
    for step in "$@"; do
        python3 "$E2E_DIR/play_memory.py" "$step" --wid "$WID" --shots "$E2E_ROOT/game" \
            --work "$E2E_ROOT/work" --size "$size" || e2e_fail "step $step (E2E_KEEP=1 keeps the screenshots)"
    done
}

# After the run: the log has no failed step and the board geometry the clicks were aimed at.
e2e_check_run_log() {
    local size=$1 log tile x y
    log=$(ls "$E2E_ROOT"/game/Log*.log 2>/dev/null | head -n 1)
    [ -n "$log" ] || e2e_fail "no run log"
    ! grep -n "FAILED" "$log" || e2e_fail "the run log reports a failure"
    read -r tile x y < <(python3 "$E2E_DIR/play_memory.py" layout --size "$size")
    grep -q $'^TileSize: \t\t'"$tile"$'\r$' "$log" || e2e_fail "log: $(grep TileSize "$log")"
    grep -q $'^OffsetX: \t\t'"$x"$'\r$' "$log" || e2e_fail "log: $(grep OffsetX "$log")"
    grep -q $'^OffsetY: \t\t'"$y"$'\r$' "$log" || e2e_fail "log: $(grep OffsetY "$log")"
}

# With E2E_SHOTS set, PNG copies of the named pictures of the work folder go to
# /tmp/tandrel-shots for a look by eye.
e2e_keep_shots() {
    [ -n "${E2E_SHOTS:-}" ] || return 0
    mkdir -p /tmp/tandrel-shots
    local name
    for name in "$@"; do
        convert "$E2E_ROOT/work/$name.bmp" "/tmp/tandrel-shots/$name.png"
        echo "kept /tmp/tandrel-shots/$name.png"
    done
}
