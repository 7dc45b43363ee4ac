#!/usr/bin/env bash
# Sets up, builds and runs every test; exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" -j2
# The level-file readers, the bitmap picture path and the sound path under
# libFuzzer, half a minute each, so the whole run stays well inside half an
# hour on a fresh machine (docs/fuzzing.md).
fuzz_status=0
bash "$root/tools/fuzz.sh" 30 || fuzz_status=$?
# The suite again with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer: any finding fails its test.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_SANITIZE=ON > /dev/null
cmake --build "$root/build-asan" -j2
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j2 -E '^acceptance$')
# The browser build, played in Debian's headless chromium (tests/web): sets
# up emscripten, chromium and the pinned npm packages, builds, tests.
web_status=0
bash "$root/tools/web.sh" test || web_status=$?
cd "$root/build"
ctest --output-on-failure -j2
# sdl12-compat: the in-process suite and the real-window acceptance run
# again on the SDL 1.2 API over SDL2 (Debian's libsdl1.2-compat), the same
# binaries loading it from its own folder.
compat=/usr/lib/x86_64-linux-gnu/sdl12-compat
if ! LD_LIBRARY_PATH="$compat" ldd "$root/build/ostravel" | grep -q "$compat/libSDL"; then
  echo "sdl12-compat is not in $compat: the game would not run on it"
  exit 1
fi
echo "Again on sdl12-compat ($compat):"
LD_LIBRARY_PATH="$compat" ctest --output-on-failure -j2 -L '^(in_process|real_window)$'
[ "$fuzz_status" -eq 0 ] || exit "$fuzz_status"
exit "$web_status"
