#!/usr/bin/env bash
# Builds the level-file fuzzers and the bitmap fuzzer with clang (libFuzzer
# with AddressSanitizer and UndefinedBehaviorSanitizer) into build-fuzz/ and
# runs each in turn.
#
#   bash tools/fuzz.sh                  each fuzzer for 60 seconds
#   bash tools/fuzz.sh 1800             each for half an hour
#   bash tools/fuzz.sh 0 -runs=1000000  each for a million inputs
#
# Further arguments go to libFuzzer. An input that breaks a reader is kept
# in build-fuzz/artifacts/; inputs that reach new code collect in
# build-fuzz/corpus/ next to the seeds in tools/fuzz/corpus/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
seconds="${1:-60}"
if [ $# -gt 0 ]; then
  shift
fi
fuzzer_args=("$@")

mkdir -p "$out/artifacts"
for fuzzer in Map Data Npc; do
  clang++ -std=c++17 -g -O1 -Wall -Wextra -Werror \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" -I"$root/tools/fuzz" \
    "$root/src/world/LevelReader.cpp" "$root/tools/fuzz/${fuzzer}Fuzzer.cpp" \
    -o "$out/${fuzzer}Fuzzer"
done

status=0
# Runs one fuzzer over its seeds and what earlier runs found; reports the
# number of inputs, or the finding with the end of its log.
#   run_fuzzer LABEL NAME MAX_LEN DICT [libFuzzer options...]
run_fuzzer() {
  local label="$1" name="$2" max_len="$3" dict="$4"
  shift 4
  mkdir -p "$out/corpus/$name"
  local log="$out/$name.log"
  if "$out/$label" -max_total_time="$seconds" -max_len="$max_len" -dict="$dict" \
      -print_final_stats=1 -artifact_prefix="$out/artifacts/$name-" "$@" \
      "$out/corpus/$name" "$root/tools/fuzz/corpus/$name" > "$log" 2>&1; then
    local runs
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "$label: ${runs:-?} inputs, no finding"
  else
    echo "$label: FAILED (log: $log)"
    tail -n 40 "$log"
    status=1
  fi
}

for fuzzer in Map Data Npc; do
  name="$(echo "$fuzzer" | tr 'A-Z' 'a-z')"
  run_fuzzer "${fuzzer}Fuzzer" "$name" 4096 "$root/tools/fuzz/levels.dict" \
    ${fuzzer_args[@]+"${fuzzer_args[@]}"}
done

# The picture path: the bitmap loader's check, SDL's loader, conversion,
# colour key and blits (tools/fuzz/BitmapFuzzer.cpp). It links the system's
# SDL 1.2; a picture may take 64 MB, so more than 256 MB is a finding.
clang++ -std=c++17 -g -O1 -Wall -Wextra -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" -I"$root/tools/fuzz" $(sdl-config --cflags | sed 's/-I/-isystem /g') \
  "$root/src/sprites/BitmapFile.cpp" "$root/src/sprites/BitmapSource.cpp" \
  "$root/src/common/ReadableFile.cpp" "$root/tools/fuzz/BitmapFuzzer.cpp" \
  $(sdl-config --libs) -o "$out/BitmapFuzzer"
SDL_VIDEODRIVER=dummy run_fuzzer BitmapFuzzer bitmap 65536 "$root/tools/fuzz/bitmap.dict" \
  -malloc_limit_mb=256 ${fuzzer_args[@]+"${fuzzer_args[@]}"}

# The sound path: the sound-file check and SDL_mixer's loader
# (tools/fuzz/SoundFuzzer.cpp), under SDL's dummy audio driver.
clang++ -std=c++17 -g -O1 -Wall -Wextra -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" $(sdl-config --cflags | sed 's/-I/-isystem /g') \
  "$root/src/world/SoundFile.cpp" "$root/tools/fuzz/SoundFuzzer.cpp" \
  $(sdl-config --libs) -lSDL_mixer -o "$out/SoundFuzzer"
SDL_AUDIODRIVER=dummy run_fuzzer SoundFuzzer sound 65536 "$root/tools/fuzz/sound.dict" \
  ${fuzzer_args[@]+"${fuzzer_args[@]}"}
exit "$status"
