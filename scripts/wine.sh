#!/usr/bin/env bash
# Runs a Windows program under Wine with the game's own prefix, kept outside the clone
# (~/.cache/tandrel-windows/wine-prefix; made once, which takes about a minute):
#   scripts/wine.sh PROGRAM.exe [ARGUMENTS...]
# Wine's 64-bit loader is not on the PATH as wine64; the prefix has no Mono or Gecko, and
# Wine's own messages stay quiet unless WINEDEBUG says otherwise.
set -euo pipefail
cache=${TANDREL_WINDOWS_CACHE:-$HOME/.cache/tandrel-windows}
export WINEPREFIX=${WINEPREFIX:-$cache/wine-prefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -x /usr/lib/wine/wine64 ]; then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends wine wine64 >&2
fi
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine)
mkdir -p "$(dirname "$WINEPREFIX")"
# One run makes the prefix; runs started meanwhile wait for it.
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/.tandrel-ready" ]; then
  # A prefix half made by a run that was stopped is made again.
  rm -rf "$WINEPREFIX"
  DISPLAY= "$loader" wineboot -i >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver64 -w 2>/dev/null || wineserver -w 2>/dev/null || true
  [ -f "$WINEPREFIX/system.reg" ] || { echo "wine.sh: the Wine prefix could not be made" >&2; exit 1; }
  touch "$WINEPREFIX/.tandrel-ready"
fi
# Wine calls a new prefix Windows 7; the game is for Windows 10 and 11.
if [ ! -f "$WINEPREFIX/.tandrel-win10" ]; then
  DISPLAY= "$loader" winecfg -v win10 >/dev/null 2>&1
  touch "$WINEPREFIX/.tandrel-win10"
fi
flock -u 9
exec 9>&-
exec "$loader" "$@"
