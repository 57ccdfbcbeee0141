#!/usr/bin/env bash
# Cross-builds the game's libraries for 64-bit Windows from Debian's source packages, as
# DLLs, into a cache outside the clone keyed by their versions (a second run builds nothing).
# Prints the folder they were installed in as its last line.
#   TANDREL_WINDOWS_CACHE  where the cache lives (~/.cache/tandrel-windows)
#   TANDREL_JOBS           parallel jobs (2)
set -euo pipefail
# All in one function, so bash has read the whole script before it runs any of it.
main() {
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${TANDREL_WINDOWS_CACHE:-$HOME/.cache/tandrel-windows}
jobs=${TANDREL_JOBS:-2}
triple=x86_64-w64-mingw32
toolchain=$here/packaging/windows/mingw-w64-x86_64.cmake
mingw=/usr/$triple

need=(mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
      dpkg-dev cmake ninja-build pkg-config ccache)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# The source packages come through apt with a configuration and state of their own, so the
# machine's sources and lists are left as they are. apt checks every file it fetches against
# the signed index of the release.
aptdir=$cache/apt
mkdir -p "$aptdir/etc/sources.list.d" "$aptdir/etc/preferences.d" "$aptdir/lists/partial" \
  "$aptdir/cache/archives/partial"
cat > "$aptdir/etc/sources.list" <<SRC
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
SRC
apt_opts=(-o "Dir::Etc::SourceList=$aptdir/etc/sources.list"
          -o "Dir::Etc::SourceParts=$aptdir/etc/sources.list.d"
          -o "Dir::Etc::Preferences=$aptdir/etc/preferences"
          -o "Dir::Etc::PreferencesParts=$aptdir/etc/preferences.d"
          -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache"
          -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=root")
# Lists younger than a day are used as they are.
if [ -z "$(find "$aptdir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 -print -quit)" ]; then
  apt-get "${apt_opts[@]}" update -qq >&2
fi

packages=(libsdl2 libpng1.6 freetype libogg libvorbis libsdl2-ttf libsdl2-mixer libarchive)
src=$cache/src
mkdir -p "$src"
# Each package at the newest version that is unpacked here already or can be fetched (a
# security update may be listed before the archive serves it); unpacked once, into src/.
declare -A version dir
for p in "${packages[@]}"; do
  for v in $(apt-cache "${apt_opts[@]}" showsrc --only-source "$p" | sed -n 's/^Version: //p' |
             sort -rV | uniq); do
    if [ ! -d "$src/$p-$v" ]; then
      tmp=$(mktemp -d "$src/.fetch-XXXXXX")
      (cd "$tmp" && apt-get "${apt_opts[@]}" source -qq --only-source "$p=$v" >&2) || true
      unpacked=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
      [ -n "$unpacked" ] && mv "$unpacked" "$src/$p-$v"
      rm -rf "$tmp"
    fi
    if [ -d "$src/$p-$v" ]; then
      version[$p]=$v
      dir[$p]=$src/$p-$v
      break
    fi
  done
  [ -n "${version[$p]:-}" ] || { echo "no source of $p could be fetched" >&2; exit 1; }
done
# Keyed by the versions, the recipe's number (one up at every change of the steps below),
# the tool chain file and the compiler.
recipe=1
key=$( { for p in "${packages[@]}"; do echo "$p ${version[$p]}"; done
         echo "recipe $recipe"; cat "$toolchain"; $triple-gcc-posix -dumpversion; } |
       sha256sum | cut -c1-12)
prefix=$cache/libs-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# The recipe: every library in turn, as DLLs with their import libraries. A library that
# was installed by an earlier run that stopped later is not built again.
mkdir -p "$prefix"
zlib=(-DZLIB_LIBRARY="$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw/include")
# Configures, builds and installs one CMake project of the libraries.
build() {
  local name=$1 dir=$2; shift 2
  echo "== $name" >&2
  rm -rf "$cache/build/$name"
  TANDREL_WINDOWS_PREFIX=$prefix cmake -S "$dir" -B "$cache/build/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DBUILD_SHARED_LIBS=ON "$@" >"$cache/build/$name.log" 2>&1 \
    || { tail -40 "$cache/build/$name.log" >&2; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" ${target:+--target "$target"} \
    >>"$cache/build/$name.log" 2>&1 || { tail -40 "$cache/build/$name.log" >&2; exit 1; }
}
# Runs the steps of one library unless it is installed already.
library() {
  local name=$1; shift
  [ -f "$prefix/.done-$name" ] && return
  "$@"
  touch "$prefix/.done-$name"
}
mkdir -p "$cache/build"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$mingw/lib/pkgconfig

sdl2() {
  build sdl2 "${dir[libsdl2]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
  cmake --install "$cache/build/sdl2" >/dev/null
}
library sdl2 sdl2

png() {
  build png "${dir[libpng1.6]}" "${zlib[@]}" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=OFF
  cmake --install "$cache/build/png" >/dev/null
}
library png png

freetype() {
  build freetype "${dir[freetype]}" "${zlib[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
  cmake --install "$cache/build/freetype" >/dev/null
}
library freetype freetype

# The .def files name their DLL with a bare LIBRARY line, which mingw's linker rejects, and
# libogg's would have libvorbis import "ogg.dll" where libogg.dll is built: without the line
# each import library names the DLL the build makes.
ogg() {
  sed -i '/^LIBRARY/d' "${dir[libogg]}"/win32/*.def
  build ogg "${dir[libogg]}"
  cmake --install "$cache/build/ogg" >/dev/null
}
library ogg ogg

vorbis() {
  sed -i '/^LIBRARY/d' "${dir[libvorbis]}"/win32/*.def
  build vorbis "${dir[libvorbis]}"
  cmake --install "$cache/build/vorbis" >/dev/null
}
library vorbis vorbis

ttf() {
  build ttf "${dir[libsdl2-ttf]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
  cmake --install "$cache/build/ttf" >/dev/null
}
library ttf ttf

mixer() {
  build mixer "${dir[libsdl2-mixer]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
  cmake --install "$cache/build/mixer" >/dev/null
}
library mixer mixer

# libarchive: only its shared library, reading ZIP with zlib; installed by hand, since its
# install rules want the static library and the programs too.
archive() {
  local source=${dir[libarchive]} off=() o
  for o in TAR CPIO CAT TEST OPENSSL MBEDTLS NETTLE LIBB2 LZ4 LZO LZMA ZSTD BZip2 LIBXML2 EXPAT \
           PCREPOSIX PCRE2POSIX CNG ICONV ACL XATTR UNZIP WERROR COVERAGE INSTALL; do
    off+=("-DENABLE_$o=OFF")
  done
  # Its check whether zlib wants ZLIB_WINAPI runs a program, which a cross build cannot:
  # Debian's mingw zlib does not (the answer the check would give).
  target=archive build archive "$source" "${zlib[@]}" "${off[@]}" -DENABLE_ZLIB=ON \
    -DPOSIX_REGEX_LIB=NONE -DZLIB_WINAPI_EXITCODE=1 -DZLIB_WINAPI_EXITCODE__TRYRUN_OUTPUT=
  install -m644 "$source"/libarchive/archive.h "$source"/libarchive/archive_entry.h \
    "$prefix/include/"
  install -m755 "$(find "$cache/build/archive" -name 'libarchive.dll' | head -1)" "$prefix/bin/"
  install -m644 "$(find "$cache/build/archive" -name 'libarchive.dll.a' | head -1)" "$prefix/lib/"
  cat > "$prefix/lib/pkgconfig/libarchive.pc" <<PC
prefix=$prefix
Name: libarchive
Description: library that can create and read several streaming archive formats
Version: ${version[libarchive]%%-*}
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -larchive
PC
}
library archive archive

for p in "${packages[@]}"; do echo "$p ${version[$p]}"; done > "$prefix/VERSIONS"
rm -rf "$cache/build"
touch "$prefix/.complete"
echo "$prefix"
}

main "$@"
