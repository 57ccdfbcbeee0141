#!/usr/bin/env bash
# Builds everything Tandrel needs and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
# The unit tests are not needed to play (nor installed here: ./test.sh brings GoogleTest).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDREL_TESTS=OFF >/dev/null
cmake --build build
exec build/bin/tandrel "$@"
