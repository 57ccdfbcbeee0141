#!/usr/bin/env bash
# The Windows session ends under the game at rest in the main menu (the player logs off or
# shuts down): Windows asks, then tells, each message sent straight to the game's window.
# Whether Windows then ends the process at once or lets it end itself, the preferences are
# saved as at a quit and the run log is whole, its buffered last line (an F2 screenshot's)
# on disk. When the session goes on after all (another program refused), so does the game.
# tandrel-end-session.exe sends the messages; Wine has no sender of its own.
source "$(dirname "$0")/lib.sh"
bin=$(cd "$1" && pwd)
wine_setup "$bin" 1600x900
rm -f "$E2E_ROOT/game/tandrel-end-session.exe"
prefs=$USER_DIR/Tandrel.prefs

# how: "--kill", the process ended as soon as it has been told; "", left to end itself;
# "--cancel", the session goes on, and the player quits later.
for how in --kill "" --cancel; do
    what="session end ${how:-, the game left to end itself}"
    rm -rf "$USER_DIR"
    mkdir -p "$USER_DIR"
    # Written only by the game's own save: the file put there has no "MusicVolume" line.
    printf '[Settings]\r\nGameScreen = 1\r\nResolution = 1\r\nMusic = 0\r\nLanguage = en_GB\r\n' >"$prefs"
    e2e_start_game /LOG
    # Into the main menu at rest: the logo, the intro and the menu's rise.
    sleep 8
    shot=$(e2e_screenshot "$USER_DIR")
    [ -n "$shot" ] || e2e_fail "$what: no screenshot"
    answer=$(cd "$E2E_ROOT" && "$WINE_SH" "$bin/tandrel-end-session.exe" $how 2>&1 | tr -d "\r") ||
        e2e_fail "$what: the messages were not handled: $answer"
    [ "$answer" = "may end: yes" ] || e2e_fail "$what: the game answered \"$answer\""
    if [ "$how" = --cancel ]; then
        sleep 2
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "$what: the game ended"
        e2e_quit_with_escape 30
    fi
    e2e_wait_exit 20
    [ "$EXIT_CODE" != timeout ] || e2e_fail "$what: the game did not end"
    [ -n "$how" ] || [ "$EXIT_CODE" = 0 ] || e2e_fail "$what: exit $EXIT_CODE"
    grep -q $'^MusicVolume = [0-9]*\r$' "$prefs" ||
        e2e_fail "$what: the preferences were not saved: $(cat -A "$prefs")"
    log=$(ls "$USER_DIR"/Log*.log 2>/dev/null | head -n 1)
    [ -n "$log" ] || e2e_fail "$what: no run log"
    grep -q $'^Saving screenshot:\t\tOK\r$' "$log" ||
        e2e_fail "$what: the log's buffered lines were lost: $(tail -n 3 "$log")"
    [ "$(tail -c 2 "$log" | od -An -c | tr -d ' ')" = '\r\n' ] ||
        e2e_fail "$what: the log's last line is cut"
    "$WINE_SH" wineboot -k >/dev/null 2>&1 || true
done
echo "PASS Windows session end under Wine"
