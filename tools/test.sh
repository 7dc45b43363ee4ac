#!/usr/bin/env bash
# Sets up, builds and runs every test; exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" -j2
# The level-file readers and the bitmap picture path under libFuzzer, a
# minute each (docs/fuzzing.md).
fuzz_status=0
bash "$root/tools/fuzz.sh" 60 || fuzz_status=$?
# The suite again with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer: any finding fails its test.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_SANITIZE=ON > /dev/null
cmake --build "$root/build-asan" -j2
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j2 -E '^acceptance$')
cd "$root/build"
ctest --output-on-failure -j2
exit "$fuzz_status"
