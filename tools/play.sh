#!/bin/sh
# Builds everything and starts the game from the staged tree.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build/stage
exec ./selkhar "$@"
