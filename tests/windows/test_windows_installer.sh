#!/usr/bin/env bash
# The installer under Wine, as a player uses it: installed silently into a folder with a
# non-ASCII name, it leaves the game, a Start-menu entry, an uninstaller and the entry in
# the list of installed programs; the game runs from there and keeps its preferences and
# run log in the per-user folder; the uninstaller takes away what was installed and leaves
# the player's folder, and a file the player put beside the game, alone.
source "$(dirname "$0")/lib.sh"
bin=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
wine_setup "$bin" 1600x900

"$root/scripts/windows-package.sh" --no-build "$bin" "$E2E_ROOT/dist" >"$E2E_ROOT/package.log" 2>&1 ||
    e2e_fail "packaging: $(tail -n 5 "$E2E_ROOT/package.log")"
setup=$(ls "$E2E_ROOT"/dist/Tandrel-*-setup.exe)
prefix=${WINEPREFIX:-${TANDREL_WINDOWS_CACHE:-$HOME/.cache/tandrel-windows}/wine-prefix}
target='C:\Spiele\Tandrel-Ä'
installed="$prefix/drive_c/Spiele/Tandrel-Ä"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tandrel"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tandrel'
# What an earlier run that failed half way may have left.
rm -rf "$prefix/drive_c/Spiele" "$menu"
"$WINE_SH" reg delete "$key" /f >/dev/null 2>&1 || true

# /D comes last, unquoted: Wine quotes an argument with a space, which NSIS does not take.
"$WINE_SH" "$setup" /S "/D=$target" >"$E2E_ROOT/setup.out" 2>&1 || e2e_fail "the installer failed: $(cat "$E2E_ROOT/setup.out")"
for file in tandrel.exe Tandrel.data Tandrel.languages Tandrel.pointer Uninstall.exe \
    $(cd "$bin" && ls *.dll); do
    [ -f "$installed/$file" ] || e2e_fail "not installed: $file"
done
# The same program as the portable zip's.
python3 -c 'import sys, zipfile
sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("Tandrel/tandrel.exe"))' \
    "$(ls "$E2E_ROOT"/dist/Tandrel-*-windows-x64.zip)" | cmp -s - "$installed/tandrel.exe" ||
    e2e_fail "the installed program differs from the zip's"
[ -f "$menu/Tandrel.lnk" ] || e2e_fail "no Start-menu entry"
# The shortcut names the installed program: its folder and name, in UTF-16 in the link.
python3 -c 'import sys; d = open(sys.argv[1], "rb").read()
sys.exit(not all(n.encode("utf-16-le") in d for n in sys.argv[2:]))' \
    "$menu/Tandrel.lnk" Spiele Tandrel-Ä tandrel.exe || e2e_fail "the Start-menu entry names another program"
# (reg prints in the console's code page, which has no "Ä".)
"$WINE_SH" reg query "$key" /v UninstallString 2>/dev/null | tr -d '\0\r' | LC_ALL=C grep -aq 'Spiele\\Tandrel-.*\\Uninstall.exe' ||
    e2e_fail "no uninstall entry: $("$WINE_SH" reg query "$key" 2>&1 | tr -d '\r')"

# The game from the install: to the main menu, then closed by Escape.
GAME="$installed/tandrel.exe"
e2e_start_game /LOG
sleep 6
e2e_quit_with_escape 30
e2e_wait_exit 20
[ "$EXIT_CODE" = 0 ] || e2e_fail "the installed game ended with $EXIT_CODE"
[ -f "$USER_DIR/Tandrel.prefs" ] || e2e_fail "no preferences in the per-user folder"
log=$(ls "$USER_DIR"/Log*.log 2>/dev/null | head -n 1)
[ -n "$log" ] || e2e_fail "no run log in the per-user folder"
grep -aq $'^GameDir:\t\tC:/Spiele/Tandrel-Ä/\r$' "$log" ||
    e2e_fail "the log names another game folder: $(grep -a GameDir "$log")"

echo "kept" >"$installed/notes.txt"
# The uninstaller copies itself away and returns at once: wait for it to finish.
"$WINE_SH" "$installed/Uninstall.exe" /S >"$E2E_ROOT/uninstall.out" 2>&1 || e2e_fail "the uninstaller failed"
for _ in $(seq 150); do
    [ ! -e "$installed/Uninstall.exe" ] && [ ! -e "$menu" ] && break
    sleep 0.2
done
for file in tandrel.exe Tandrel.data Uninstall.exe $(cd "$bin" && ls *.dll); do
    [ ! -e "$installed/$file" ] || e2e_fail "left after uninstalling: $file"
done
[ ! -e "$menu" ] || e2e_fail "the Start-menu entry stays"
! "$WINE_SH" reg query "$key" >/dev/null 2>&1 || e2e_fail "the uninstall entry stays"
[ "$(cat "$installed/notes.txt")" = kept ] || e2e_fail "the player's file beside the game went"
[ -f "$USER_DIR/Tandrel.prefs" ] && [ -f "$log" ] || e2e_fail "the per-user folder was touched"
rm -rf "$prefix/drive_c/Spiele"
echo "PASS installer under Wine"
