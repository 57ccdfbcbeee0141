# How the figure scripts run their programs: as they are, or, for a BIN_DIR that holds the
# Windows build (tandrel.exe), under Wine with the game's own prefix. Source it with $bin
# and $bench_dir set; then call bench_setup SIZE in the subshell of one size's figures.
#   bench_run       what goes before a program's path ("" or scripts/wine.sh)
#   bench_exe       the programs' ending ("" or ".exe")
#   first_picture   the native tandrel-first-picture, which watches any X window
# bench_setup sets E2E_ROOT, GAME and bench_game_dir (the game folder as the program names it).

if [ -f "$bin/tandrel.exe" ]; then
    bench_run=$(cd "$bench_dir/../.." && pwd)/scripts/wine.sh
    bench_exe=.exe
    first_picture=${TANDREL_FIRST_PICTURE:-$(cd "$bench_dir/../.." && pwd)/build/bin/tandrel-first-picture}
else
    bench_run=""
    bench_exe=""
    first_picture=$bin/tandrel-first-picture
fi

bench_setup() {
    if [ -z "$bench_run" ]; then
        source "$bench_dir/../e2e/lib.sh"
        e2e_setup "$bin" "$1"
        bench_game_dir=$E2E_ROOT/game/
        return
    fi
    source "$bench_dir/../windows/lib.sh"
    wine_setup "$bin" "$1"
    bench_game_dir=Z:$E2E_ROOT/game/
    # Wine's server and its services stay up between the starts, as Windows itself does:
    # every start measured is a warm one, the bare program's and the game's alike.
    wine_server -p 2>/dev/null || true  # or one is running already
    "$bench_run" "$bin/tandrel-bare-frame.exe" --idle 1 >/dev/null 2>&1 || true
}
