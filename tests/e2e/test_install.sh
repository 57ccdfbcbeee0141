#!/usr/bin/env bash
# Tandrel as a player gets it: `cmake --install` into a fresh prefix and the .deb unpacked
# into a fresh root hold the game with its data, the launcher, desktop entry, metainfo,
# icons, man page and licences; the entry and the metainfo validate and the package needs
# only runtime libraries. The installed game, started through its launcher on the PATH,
# reaches the main menu with its data found beside the real program. The packaged game in
# a folder the player cannot write reads the "Tandrel.prefs" beside it and saves its
# preferences and run log to the per-user folder, leaving that file as it was; with no
# per-user folder to be had either, it says on leaving that the preferences were not kept.
source "$(dirname "$0")/lib.sh"
bin=$(cd "$1" && pwd)
build=$(dirname "$bin")
e2e_setup "$bin" 1280x720
# Folders made read-only below must be writable again to be removed.
trap 'chmod -R u+w "$E2E_ROOT" 2>/dev/null; e2e_cleanup' EXIT
app=games.wendlow.Tandrel

# The installed tree: every file in its place, the launcher a link into lib/tandrel/.
check_tree() {
    local top=$1 f
    for f in bin/tandrel lib/tandrel/tandrel lib/tandrel/Tandrel.data lib/tandrel/Tandrel.languages \
        lib/tandrel/Tandrel.pointer share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
        share/icons/hicolor/16x16/apps/$app.png share/icons/hicolor/48x48/apps/$app.png \
        share/icons/hicolor/512x512/apps/$app.png share/man/man6/tandrel.6.gz \
        share/doc/tandrel/copyright share/doc/tandrel/Noto-Emoji-Apache-2.0.txt \
        share/doc/tandrel/Baloo2-OFL-1.1.txt; do
        [ -s "$top/$f" ] || e2e_fail "$top/$f is missing"
    done
    [ "$(readlink "$top/bin/tandrel")" = ../lib/tandrel/tandrel ] ||
        e2e_fail "bin/tandrel is not a link to ../lib/tandrel/tandrel"
    [ "$(e2e_bmp size <(convert "$top/share/icons/hicolor/48x48/apps/$app.png" bmp:-))" = "48 48" ] ||
        e2e_fail "the 48x48 icon is not 48 x 48"
    zcat "$top/share/man/man6/tandrel.6.gz" | grep -q '^\.B /LOG' || e2e_fail "the man page lacks /LOG"
}

prefix=$E2E_ROOT/prefix
cmake --install "$build" --prefix "$prefix" >"$E2E_ROOT/install.log" ||
    e2e_fail "cmake --install: $(cat "$E2E_ROOT/install.log")"
check_tree "$prefix"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$app.desktop" || e2e_fail "desktop-file-validate"
    echo "desktop entry: valid"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" ||
        e2e_fail "appstreamcli validate"
fi

(cd "$E2E_ROOT" && cpack --config "$build/CPackConfig.cmake" -B "$E2E_ROOT/deb") >"$E2E_ROOT/cpack.log" 2>&1 ||
    e2e_fail "cpack: $(cat "$E2E_ROOT/cpack.log")"
deb=$(ls "$E2E_ROOT"/deb/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "$(basename "$deb"): Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libpng16-16 libarchive13 libc6; do
    grep -q "\b$lib\b" <<<"$depends" || e2e_fail "the package does not depend on $lib"
done
! grep -q -- "-dev\b" <<<"$depends" || e2e_fail "the package depends on a -dev package"
root=$E2E_ROOT/root
dpkg-deb -x "$deb" "$root"
check_tree "$root/usr"

# Started by name from the PATH, as a desktop would: no preferences yet, so everything
# goes to the per-user folder, and the data is found beside the real program.
GAME=tandrel
PATH="$prefix/bin:$PATH" e2e_start_game /LOG
python3 "$E2E_DIR/play_memory.py" menu --wid "$WID" --shots "$USER_DIR" --work "$E2E_ROOT/work" \
    --size 1280x720 || e2e_fail "the installed game showed no main menu"
e2e_key Escape
e2e_wait_exit 10
[ "$EXIT_CODE" = 0 ] || e2e_fail "exit code after Escape: $EXIT_CODE"
log=$(ls "$USER_DIR"/Log*.log | head -n 1)
! grep -n FAILED "$log" || e2e_fail "the run log reports a failure"
grep -q $'^GameDir:\t\t'"$prefix/lib/tandrel/"$'\r$' "$log" || e2e_fail "log: $(grep GameDir "$log")"
[ -f "$USER_DIR/Tandrel.prefs" ] || e2e_fail "no preferences in the per-user folder"
echo "installed game: main menu reached, files in the per-user folder"

# The packaged game where the player cannot write: root writes everywhere, so the game
# runs as "nobody" then; anyone else makes the folder read-only.
game_dir=$root/usr/lib/tandrel
printf '[Settings]\r\nGameScreen = 1\r\nResolution = 0\r\nMusic = 0\r\nLanguage = de_DE\r\n' \
    >"$E2E_ROOT/beside.prefs"
cp "$E2E_ROOT/beside.prefs" "$game_dir/Tandrel.prefs"
player_home=$E2E_ROOT/player
mkdir -p "$player_home"
export HOME=$player_home XDG_DATA_HOME=$player_home/.local/share
USER_DIR="$XDG_DATA_HOME/wendlow game studio/Tandrel"
# Starts the packaged game as a player who cannot write into the given folder.
start_as_player() {
    local locked=$1
    if [ "$(id -u)" = 0 ]; then
        chmod 755 "$E2E_ROOT"
        GAME=setpriv
        e2e_start_game --reuid=nobody --regid=nogroup --clear-groups -- "$root/usr/bin/tandrel" /LOG
    else
        chmod a-w "$locked"
        GAME=$root/usr/bin/tandrel
        e2e_start_game /LOG
    fi
}
[ "$(id -u)" = 0 ] && chown nobody "$player_home"
start_as_player "$game_dir"
python3 "$E2E_DIR/play_memory.py" menu --wid "$WID" --shots "$USER_DIR" --work "$E2E_ROOT/work" \
    --size 1024x576 || e2e_fail "the read-only game showed no main menu in its 1024 x 576 window"
e2e_key Escape
e2e_wait_exit 10
[ "$EXIT_CODE" = 0 ] || e2e_fail "exit code after Escape: $EXIT_CODE"
cmp -s "$game_dir/Tandrel.prefs" "$E2E_ROOT/beside.prefs" || e2e_fail "the preferences beside the game changed"
[ "$(ls "$game_dir")" = "$(printf 'Tandrel.data\nTandrel.languages\nTandrel.pointer\nTandrel.prefs\ntandrel')" ] ||
    e2e_fail "the game wrote into its own folder: $(ls "$game_dir")"
for line in "GameScreen = 1" "Resolution = 0" "Language = de_DE" "Music = 0"; do
    grep -q "^$line"$'\r$' "$USER_DIR/Tandrel.prefs" ||
        e2e_fail "per-user preferences lack \"$line\": $(cat -A "$USER_DIR/Tandrel.prefs")"
done
log=$(ls "$USER_DIR"/Log*.log | head -n 1)
grep -q $'^SaveTo:\t\t'"$USER_DIR/"$'\r$' "$log" || e2e_fail "log: $(grep SaveTo "$log")"
echo "read-only game: the preferences beside it read, saved to the per-user folder"

# Nowhere to save at all: the per-user folder cannot be made either. The game plays and
# says on leaving that the preferences were not kept.
nowhere=$E2E_ROOT/nowhere
mkdir -p "$nowhere"
export HOME=$nowhere XDG_DATA_HOME=$nowhere/share
start_as_player "$nowhere"
e2e_quit_with_escape 30
[ "$EXIT_CODE" = 0 ] || e2e_fail "exit code after Escape with nowhere to save: $EXIT_CODE"
grep -qF "cannot save the preferences to $nowhere/share/wendlow game studio/Tandrel/Tandrel.prefs" \
    "$E2E_ROOT/game.out" || e2e_fail "no word of the lost preferences: $(cat "$E2E_ROOT/game.out")"
echo "nowhere to save: the game says so"
echo "PASS install"
