#!/usr/bin/env bash
# Builds Tandrel for 64-bit Windows on this Debian machine: build-windows/bin/ gets
# tandrel.exe, the DLLs it needs and the three data files.
#   scripts/windows-build.sh [--tests] [--figures]
#     --tests also builds the unit tests run under Wine and their helper programs,
#     --figures the programs tests/bench/all_figures.sh runs beside the game
# The tools that make the data files need librsvg and run here: they and the data files
# come from the native build in build/ (made or brought up to date first). The libraries
# come from Debian's source packages, cross-built once into ~/.cache/tandrel-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${TANDREL_JOBS:-2}
tests=OFF
targets=(tandrel)
for option in "$@"; do
  case $option in
    --tests) tests=ON; targets+=(tandrel-unit-tests) ;;
    --figures) targets+=(tandrel-bare-frame tandrel-frame-figures) ;;
    *) echo "usage: $0 [--tests] [--figures]" >&2; exit 2 ;;
  esac
done
triple=x86_64-w64-mingw32
mingw=/usr/$triple

prefix=$(scripts/windows-libs.sh | tail -1)

echo "== native tools and data files (build/)"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDREL_TESTS=OFF \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
fi
cmake --build build -j "$jobs"

echo "== Windows game (build-windows/)"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$mingw/lib/pkgconfig
export TANDREL_WINDOWS_PREFIX=$prefix
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/packaging/windows/mingw-w64-x86_64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine.sh" \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DTANDREL_HOST_TOOLS="$root/build/bin" -DTANDREL_TESTS=$tests \
  -DZLIB_LIBRARY="$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw/include" >/dev/null
cmake --build build-windows -j "$jobs" --target "${targets[@]}"

# Beside the program: the DLLs it loads, found by walking the imports from tandrel.exe;
# from the tool chain only libwinpthread-1.dll (libgcc and libstdc++ are linked in).
bin=build-windows/bin
declare -A seen=()
copy_imports() {
  local dll
  for dll in $($triple-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'); do
    [ -n "${seen[${dll,,}]:-}" ] && continue
    seen[${dll,,}]=1
    local from=""
    for dir in "$prefix/bin" "$mingw/lib"; do
      [ -f "$dir/$dll" ] && from=$dir/$dll
    done
    [ -n "$from" ] || continue  # a DLL of Windows itself
    install -m755 "$from" "$bin/$dll"
    copy_imports "$from"
  done
}
for exe in "$bin"/*.exe; do
  copy_imports "$exe"
done
for file in Tandrel.data Tandrel.languages Tandrel.pointer; do
  install -m644 "build/bin/$file" "$bin/$file"
done
echo "== $bin: $(cd "$bin" && ls | tr '\n' ' ')"
