#!/usr/bin/env bash
# Installs what building and testing Tandrel needs on a Debian 12 machine, only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libvorbis-dev libogg-dev
  libarchive-dev zlib1g-dev librsvg2-dev libcairo2-dev libfreetype-dev
  nodejs npm
)
# weston draws no title bar for a client's window: SDL draws it with libdecor's plugin.
if [ "${1:-}" = "--tests" ]; then
  packages+=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
             libx11-dev xvfb xauth x11-utils x11-apps xdotool openbox sox imagemagick python3
             dpkg-dev file desktop-file-utils appstream
             weston xwayland libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 libgl1
             libdecor-0-plugin-1-cairo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# Node may come from outside Debian's packages; only ask apt for it when there is none.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The card faces and the font come from pinned npm packages, fetched once.
if [ -f data/package-lock.json ]; then
  stamp=data/node_modules/.tandrel-lock
  if ! cmp -s data/package-lock.json "$stamp" 2>/dev/null; then
    (cd data && npm ci --no-audit --no-fund --loglevel=error)
    cp data/package-lock.json "$stamp"
  fi
fi
