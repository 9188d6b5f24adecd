#!/bin/sh
# Builds and runs the whole test suite: a normal build, then one clang build
# with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer coverage
# that runs the suite again and every fuzz target for a short while.
# SELKHAR_FUZZ_SECONDS sets how long each fuzzer runs (15).
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs" -LE 'soak|fuzz'

CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSELKHAR_SANITIZE=ON -DSELKHAR_FUZZ=ON
cmake --build build-san
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j "$jobs" -LE 'soak|fuzz'
SELKHAR_FUZZ_SECONDS=${SELKHAR_FUZZ_SECONDS:-15} \
  ctest --test-dir build-san --output-on-failure -j "$jobs" -L fuzz
