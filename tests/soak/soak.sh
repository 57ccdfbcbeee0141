#!/usr/bin/env bash
# An evening of play in one run: 50 whole games in a row through the real window (clicks
# only, as tests/e2e/play_memory.py plays them), the language changed and the window
# reopened at another size after every tenth game. Prints the game's resident memory and
# open files after each game. Passes when the memory after game 50 is within 2 MiB of the
# memory after game 5, no file is open at the end that was not open at the main menu before
# the first game, and the game printed no sanitizer report.
#
#   tests/soak/soak.sh BIN_DIR [GAMES]
#
# Build the game for it with the sanitizers (the data files come from the normal build):
#   cmake -S . -B build-soak -G Ninja -DTANDREL_SANITIZE=ON -DTANDREL_CONTENT=OFF \
#         -DTANDREL_TESTS=OFF && cmake --build build-soak --target tandrel
#   cp build/bin/Tandrel.* build-soak/bin/ && nice -n 10 tests/soak/soak.sh build-soak/bin
# Not part of ./test.sh: it takes about an hour.
source "$(dirname "$0")/../e2e/lib.sh"
bin=$(cd "$1" && pwd)
games=${2:-50}
[ "$games" -ge 5 ] || e2e_fail "play at least 5 games"

# AddressSanitizer keeps freed blocks back for a while to catch late uses; a small
# quarantine keeps that check while the resident memory still tells of the game's own. Its
# allocator also keeps every page it once used unless told to give free pages back.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=1:allocator_release_to_os_interval_ms=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

e2e_setup "$bin" 1600x900
# libdbus, which SDL opens for a real window, never frees one 1 KiB buffer of its own: not
# the game's to mend, so not the game's report.
printf 'leak:libdbus-1.so\n' >"$E2E_ROOT/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$E2E_ROOT/lsan.supp}
# Windowed, 1024 x 576 first; music and sound effects on, English.
printf '[Settings]\r\nGameScreen = 1\r\nResolution = 0\r\nMusic = 1\r\nSounds = 1\r\nLanguage = en_GB\r\n' \
    >"$E2E_ROOT/game/Tandrel.prefs"
e2e_start_game /LOG

size=1024x576
rss_kib() { awk '/^VmRSS:/{print $2}' "/proc/$GAME_PID/status"; }
open_files() { find "/proc/$GAME_PID/fd" -mindepth 1 -maxdepth 1 -printf '%l\n' 2>/dev/null | sort; }
step() { e2e_play "$size" "$@"; }

step menu
files_before=$(open_files)
echo "main menu: RSS $(rss_kib) KiB, $(wc -l <<<"$files_before") open files"
step start

started=$SECONDS
for game in $(seq "$games"); do
    step play >/dev/null
    rss=$(rss_kib)
    [ "$game" -eq 5 ] && rss5=$rss
    echo "game $game: RSS $rss KiB, $(open_files | wc -l) open files, $((SECONDS - started)) s"
    [ "$game" -eq "$games" ] && break
    if ((game % 10 == 0)); then
        # The next language and a window of the other size (1024 x 576 <-> 1280 x 720, the
        # sizes' row cycles through nine), applied together: the screen opens again with
        # every panel in the new language.
        if [ "$size" = 1024x576 ]; then clicks=1 next=1280x720; else clicks=8 next=1024x576; fi
        step result-menu settings row:language:1 "row:size:$clicks" "apply-reopen:$next" >/dev/null
        WID=$(cat "$E2E_ROOT/work/wid")
        size=$next
        echo "  language changed, window reopened at $size"
        step start >/dev/null
    else
        step new-game >/dev/null
    fi
done
rss_end=$(rss_kib)
files_after=$(open_files)
step result-menu quit >/dev/null
e2e_wait_exit 60
echo "exit code $EXIT_CODE"

failed=0
growth=$((rss_end - rss5))
echo "RSS after game 5: $rss5 KiB, after game $games: $rss_end KiB ($growth KiB)"
if [ "${growth#-}" -gt 2048 ]; then
    echo "FAIL: memory moved by more than 2 MiB"
    failed=1
fi
new_files=$(comm -13 <(echo "$files_before") <(echo "$files_after"))
if [ -n "$new_files" ]; then
    echo "FAIL: files open at the end that were not before the first game:"
    echo "$new_files"
    failed=1
fi
if grep -E "Sanitizer|runtime error" "$E2E_ROOT/game.out"; then
    echo "FAIL: sanitizer report (above)"
    failed=1
fi
[ "$EXIT_CODE" = 0 ] || { echo "FAIL: the game ended with $EXIT_CODE"; failed=1; }
[ "$failed" = 0 ] && echo "PASS soak: $games games in $((SECONDS - started)) s"
exit "$failed"
