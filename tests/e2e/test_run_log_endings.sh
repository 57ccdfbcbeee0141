#!/usr/bin/env bash
# How a run ends when it is not the player who ends it. A terminate signal at any moment of
# the start-up, however early, ends the game in order: status 0, the preferences saved and
# the run log whole up to its last line. When the display server goes away, the log's last
# lines and the reason still reach the disk.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" 1024x768
e2e_prefs 1 0

run_log() { ls "$E2E_ROOT"/game/Log*.log 2>/dev/null | head -n 1; }

# The signal comes at moments after the game's first step, when its end-signal handlers are
# in place (the process's caught-signal mask shows the hang-up's): through the loading of
# the languages, the start of SDL, the window's opening and the studio logo. Before that
# first step the system is still loading the game's libraries (some milliseconds, more on a
# busy machine), where no program has a say.
terminate_after() {
    local key value
    for _ in $(seq 100000); do
        # Read with the shell's own builtins: a poll takes microseconds, not a process's start.
        while read -r key value; do
            [ "$key" = SigCgt: ] && break
        done <"/proc/$GAME_PID/status" || true
        [ "$key" = SigCgt: ] && (( 0x$value & 1 )) && break
    done
    sleep "$1"
    kill -TERM "$GAME_PID"
}

cd "$E2E_ROOT"
# Without the switch SDL starts later, after the languages; with it the run log's header
# asks SDL about the desktop first.
for switch in "" /LOG; do
    for moment in 0 0.01 0.03 0.06 0.15 0.4; do
        what="terminated at +${moment}s ${switch:-without /LOG}"
        rm -f "$E2E_ROOT"/game/Log*.log "$E2E_ROOT/game/Tandrel.prefs"
        e2e_prefs 1 0
        "$GAME" $switch >"$E2E_ROOT/game.out" 2>&1 &
        GAME_PID=$!
        E2E_PIDS+=("$GAME_PID")
        terminate_after "$moment"
        e2e_wait_exit 60
        [ "$EXIT_CODE" = 0 ] || e2e_fail "$what: exit $EXIT_CODE $(cat "$E2E_ROOT/game.out")"
        # Written only by an orderly quit: the file put there before has no such line.
        grep -q '^MusicVolume' "$E2E_ROOT/game/Tandrel.prefs" ||
            e2e_fail "$what: the preferences were not saved"
        [ -z "$switch" ] && continue
        log=$(run_log)
        [ -n "$log" ] || e2e_fail "$what: no run log"
        grep -q $'^InitSound:\t\tOK\r$' "$log" ||
            e2e_fail "$what: the log stops early: $(tail -n 3 "$log")"
        [ "$(tail -c 2 "$log" | od -An -c | tr -d ' ')" = '\r\n' ] ||
            e2e_fail "$what: the log's last line is cut"
    done
done

# The display server goes away under a game at rest in the main menu. The screenshot's
# line waits in the log's buffer: it and the reason must both reach the disk.
rm -f "$E2E_ROOT"/game/Log*.log
e2e_start_game /LOG
sleep 6
shot=$(e2e_screenshot "$E2E_ROOT/game")
[ -n "$shot" ] || e2e_fail "no screenshot"
kill -TERM "${E2E_PIDS[0]}"  # Xvfb
e2e_wait_exit 20
[ "$EXIT_CODE" != timeout ] || e2e_fail "the game outlived its display"
log=$(run_log)
tail -n 2 "$log" | tr -d '\r' >"$E2E_ROOT/tail"
grep -q $'^Saving screenshot:\t\tOK$' "$E2E_ROOT/tail" ||
    e2e_fail "the log's buffered lines were lost: $(tail -n 3 "$log")"
grep -q $'^Display connection lost:\t\t'"$DISPLAY"'$' "$E2E_ROOT/tail" ||
    e2e_fail "the log does not say the display went away: $(tail -n 3 "$log")"
echo "PASS run log endings"
