#!/usr/bin/env bash
# Builds everything and runs every test: unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, bounded fuzzing runs and end-to-end tests in a real window
# under Xvfb, and the Windows build's tests under Wine. The figures are printed by
# tests/bench/all_figures.sh, apart: they are no test, and the suite keeps within 30
# minutes (the first cross-build of the Windows libraries, cached after, not counted).
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
jobs=$(nproc)
scripts/deps.sh --tests

echo "== [${SECONDS}s] game, tools and data files (build/)"
# The unit tests run in build-asan/ only: build/ has no need to compile them too.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDREL_TESTS=OFF >/dev/null
cmake --build build -j "$jobs"

echo "== [${SECONDS}s] unit tests with ASan + UBSan (build-asan/)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTANDREL_SANITIZE=ON \
  -DTANDREL_CONTENT=OFF -DTANDREL_CONTENT_DIR="$root/build/bin" >/dev/null
cmake --build build-asan -j "$jobs" --target tandrel-unit-tests tandrel-pack
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs" -LE e2e)

echo "== [${SECONDS}s] fuzzing (build-fuzz/, libFuzzer)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTANDREL_FUZZ=ON -DTANDREL_TESTS=OFF -DTANDREL_CONTENT=OFF -DTANDREL_SANITIZE=ON >/dev/null
# Only the fuzz targets: the game and tools are built (and tested) in build/ already.
fuzz_targets=$(ls tests/fuzz/fuzz_*.cpp | sed 's|.*/fuzz_|fuzz-|; s|\.cpp$||; s|_|-|g')
cmake --build build-fuzz -j "$jobs" --target $fuzz_targets
scripts/fuzz.sh build-fuzz/bin "${TANDREL_FUZZ_SECONDS:-10}"

echo "== [${SECONDS}s] end-to-end tests (build/, Xvfb)"
(cd build && ctest --output-on-failure -L e2e -j 2)

echo "== [${SECONDS}s] Windows build under Wine (build-windows/)"
# The libraries are cross-built once into ~/.cache/tandrel-windows/ and kept there.
TANDREL_JOBS=$jobs scripts/windows-build.sh --tests
(cd build-windows && ctest --output-on-failure)
# Under Wine a lit row may show a frame late on a loaded machine: a test that fails is run
# once more before it counts.
for test in tests/windows/test_*.sh; do
  bash "$test" build-windows/bin || bash "$test" build-windows/bin
done

echo "== [${SECONDS}s] done"
