#!/usr/bin/env bash
# Sets up, builds and starts the game with data/ as its working directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" -j2 --target ostravel
cd "$root/data"
exec "$root/build/ostravel"
