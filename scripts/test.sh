#!/bin/sh
# Every test: the unit and end-to-end tests, the same under sanitizers, then each fuzzer briefly.
set -eu
build="$1"; asan="$2"; fuzz="$3"
jobs="$(nproc)"

echo "== tests ($build)"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

echo "== tests under address and undefined-behaviour sanitizers ($asan)"
[ -f "$asan/build.ninja" ] || cmake -S . -B "$asan" -G Ninja -DCOINFOLD_WERROR=ON \
  -DCOINFOLD_SANITIZE=ON -DCOINFOLD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build "$asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$asan" --output-on-failure -j "$jobs" -LE nosan

echo "== fuzzers ($fuzz)"
[ -f "$fuzz/build.ninja" ] || CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja \
  -DCOINFOLD_FUZZ=ON -DCOINFOLD_TESTS=OFF -DCOINFOLD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$fuzz" -j "$jobs" --target coinfold_fuzzers
fuzz/run-fuzzers.sh "$fuzz" "${FUZZ_SECONDS:-20}"
echo "== all tests passed"
