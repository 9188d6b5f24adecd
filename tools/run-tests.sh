#!/bin/sh
# Builds and runs the whole test suite: a normal build, a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of every
# fuzz target.  SELKHAR_FUZZ_SECONDS sets how long each fuzzer runs (15).
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs" -LE 'soak|fuzz'

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELKHAR_SANITIZE=ON \
  -DSELKHAR_BENCH=OFF
cmake --build build-asan
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE 'soak|fuzz'

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSELKHAR_FUZZ=ON
cmake --build build-fuzz --target selkhar_fuzz_targets
SELKHAR_FUZZ_SECONDS=${SELKHAR_FUZZ_SECONDS:-15} \
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz
