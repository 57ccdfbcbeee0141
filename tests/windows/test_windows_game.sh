#!/usr/bin/env bash
# The Windows build under Wine, as a player who keeps preferences in the per-user folder
# (the application-data folder plus "wendlow game studio\Tandrel"): a 1280 x 720 window on
# a 1600 x 900 desktop to the main menu, German and sound effects off by the settings, then
# a 1024 x 576 window; a whole game played by clicks there to a German result panel, Quit -> Yes.
# Screenshots (F2) and the run log land in the per-user folder, the preferences are written
# there at the quit, and the log's system lines are Windows' own. (Windowed from the start:
# Wine's X driver does not report the pointer the game places in a borderless window.)
source "$(dirname "$0")/lib.sh"
wine_setup "$1" 1600x900

mkdir -p "$USER_DIR"
prefs=$USER_DIR/Tandrel.prefs
printf '[Settings]\r\nGameScreen = 1\r\nResolution = 1\r\nMusic = 0\r\nLanguage = en_GB\r\nSounds = 1\r\n' >"$prefs"
play() {
    local size=$1 step
    shift
    for step in "$@"; do
        python3 "$E2E_DIR/play_memory.py" "$step" --wid "$WID" --shots "$USER_DIR" \
            --work "$E2E_ROOT/work" --size "$size" || e2e_fail "step $step (E2E_KEEP=1 keeps the screenshots)"
    done
}

e2e_start_game /LOG
first=$WID
play 1280x720 menu settings row:language:5 row:sounds:1 apply \
    settings row:size:8 apply-reopen:1024x576
WID=$(cat "$E2E_ROOT/work/wid")
[ "$WID" != "$first" ] || e2e_fail "the game kept its first window"
geometry=$(xwininfo -id "$WID" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = "1024x576" ] || e2e_fail "window $geometry after apply"

play 1024x576 menu start play result-de result-menu
# F2 on the main menu: a 1024 x 576 picture in the per-user folder.
shot=$(e2e_screenshot "$USER_DIR")
[ -n "$shot" ] && [ "$(e2e_bmp size "$shot")" = "1024 576" ] || e2e_fail "no 1024 x 576 F2 screenshot in the per-user folder"
if [ -n "${E2E_SHOTS:-}" ]; then
    mkdir -p /tmp/tandrel-shots
    convert "$shot" /tmp/tandrel-shots/windows-menu-1024x576.png
fi
play 1024x576 quit
e2e_wait_exit 20
[ "$EXIT_CODE" = "0" ] || e2e_fail "exit code after Quit -> Yes: $EXIT_CODE"
for line in "GameScreen = 1" "Resolution = 0" "Language = de_DE" "Sounds = 0" "Music = 0"; do
    grep -q "^$line"$'\r$' "$prefs" || e2e_fail "preferences lack \"$line\": $(cat -A "$prefs")"
done
[ -z "$(ls "$E2E_ROOT"/game/*.bmp "$E2E_ROOT"/game/*.log "$E2E_ROOT"/game/*.prefs 2>/dev/null)" ] ||
    e2e_fail "files written beside the program"

log=$(ls "$USER_DIR"/Log*.log 2>/dev/null | head -n 1)
[ -n "$log" ] || e2e_fail "no run log in the per-user folder"
! grep -n "FAILED" "$log" || e2e_fail "the run log reports a failure"
value() { grep -a "^$1"$'\t\t' "$log" | head -n 1 | cut -f3 | tr -d '\r'; }
# Wine 8 reports Windows 10.
[ "$(value "Operating system:")" = 110 ] || e2e_fail "operating system: $(value "Operating system:")"
# The brand string as the processor reports it (a virtual machine's kernel may name it
# otherwise in /proc/cpuinfo; the unit tests compare it with the processor's own).
[ -n "$(value "CPU Name:")" ] || e2e_fail "no CPU name"
[ "$(value "Total CPU cores:")" -ge "$(value "Available CPU cores:")" ] && [ "$(value "Available CPU cores:")" -ge 1 ] ||
    e2e_fail "cores: $(value "Total CPU cores:") / $(value "Available CPU cores:")"
total_kb=$(awk '/^MemTotal:/ {print $2}' /proc/meminfo)
total=$(value "Total physical memory:")
# Within a hundredth of the kernel's figure.
[ $((total / 1024 * 100 / total_kb)) -ge 99 ] && [ $((total / 1024 * 100 / total_kb)) -le 101 ] ||
    e2e_fail "physical memory $total against $total_kb kB"
[ "$(value "Free physical memory:")" -le "$total" ] || e2e_fail "free memory above the total"
[ "$(value "Number of desktops:")" = 1 ] || e2e_fail "desktops: $(value "Number of desktops:")"
[ "$(value "UserDir:")" = "C:/users/$(id -un)/AppData/Roaming/wendlow game studio/Tandrel/" ] ||
    e2e_fail "UserDir: $(value "UserDir:")"
[ "$(value "SaveTo:")" = "$(value "UserDir:")" ] || e2e_fail "SaveTo: $(value "SaveTo:")"
case "$(value "GameDir:")" in
    Z:"$E2E_ROOT"/game/) ;;
    *) e2e_fail "GameDir: $(value "GameDir:")" ;;
esac
grep -A 2 $'^Opening screen (Windowed):\t\tOK' "$log" | grep -q $'^Screenwidth:\t\t1024' ||
    e2e_fail "the log tells of no 1024 x 576 window"
e2e_keep_shots result
echo "PASS Windows game under Wine"
