#!/usr/bin/env bash
# The Windows game for players, in one command: builds it (scripts/windows-build.sh), then
# build-windows/dist/ gets a portable zip (a folder "Tandrel" with the program, its DLLs and
# data files, to unpack anywhere) and an installer made with NSIS.
#   scripts/windows-package.sh [--no-build [BIN_DIR DIST_DIR]]
# --no-build packages what BIN_DIR (build-windows/bin) holds into DIST_DIR (build-windows/dist).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build-windows/bin
dist=build-windows/dist
if [ "${1:-}" = --no-build ]; then
  bin=${2:-$bin}
  dist=${3:-$dist}
else
  scripts/windows-build.sh
fi
for p in zip nsis; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ -n "${missing[*]:-}" ]; then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
version=$(sed -n 's/^project(Tandrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
rm -rf "$dist"
mkdir -p "$dist/Tandrel"
cp "$bin/tandrel.exe" "$bin"/*.dll "$bin/Tandrel.data" "$bin/Tandrel.languages" \
  "$bin/Tandrel.pointer" "$dist/Tandrel/"
# Players get the programs without their debugging sections (two thirds of the program's
# size); build-windows/bin keeps them.
x86_64-w64-mingw32-strip --strip-debug "$dist/Tandrel/tandrel.exe" "$dist"/Tandrel/*.dll
zip_name=Tandrel-$version-windows-x64.zip
(cd "$dist" && zip -q -9 -r -X "$zip_name" Tandrel)
setup_name=Tandrel-$version-setup.exe
makensis -V2 -DVERSION="$version" -DSOURCE="$(cd "$dist/Tandrel" && pwd)" \
  -DICON="$(cd "$bin/.." && pwd)/packaging/windows/tandrel.ico" \
  -DOUTFILE="$(cd "$dist" && pwd)/$setup_name" packaging/windows/tandrel.nsi
rm -rf "$dist/Tandrel"
for f in "$dist/$zip_name" "$dist/$setup_name"; do
  echo "$f: $(stat -c %s "$f") bytes"
done
