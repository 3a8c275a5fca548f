#!/usr/bin/env bash
# Builds the workstation with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# then builds the fuzz targets with clang and runs each briefly. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v clang++ >/dev/null || need+=(clang)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev libgmock-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
command -v pkg-config >/dev/null || need+=(pkg-config)
dpkg -s libcairo2-dev >/dev/null 2>&1 || need+=(libcairo2-dev)
dpkg -s libsdl2-dev >/dev/null 2>&1 || need+=(libsdl2-dev)
dpkg -s fonts-dejavu-core >/dev/null 2>&1 || need+=(fonts-dejavu-core)
dpkg -s xvfb >/dev/null 2>&1 || need+=(xvfb)
if [ ${#need[@]} -gt 0 ]; then
  echo "test.sh: installing ${need[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi

jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAW_SANITIZE=ON -DAW_BENCH=ON >/dev/null
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0
ctest --test-dir build-test -j "$jobs" --output-on-failure

# Fuzz targets: every reader of outside input, a few seconds each on its seed corpus.
if [ -n "$(ls fuzz/*.cpp 2>/dev/null)" ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DAW_FUZZ=ON -DAW_TESTS=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target aw_fuzz_all >/dev/null
  for f in build-fuzz/fuzz/*_fuzz; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="fuzz/corpus/${name%_fuzz}"
    mkdir -p "build-fuzz/corpus-$name"
    "$f" -max_total_time=5 -print_final_stats=0 "build-fuzz/corpus-$name" $( [ -d "$corpus" ] && echo "$corpus" ) \
      >"build-fuzz/$name.log" 2>&1 || { echo "fuzz target $name failed:"; tail -40 "build-fuzz/$name.log"; exit 1; }
    echo "fuzz $name: ok"
  done
fi
echo "test.sh: all tests passed"
