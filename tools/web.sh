#!/usr/bin/env bash
# The game in a web page.
#
#   bash tools/web.sh                           set up, build, serve on 127.0.0.1
#   bash tools/web.sh build [WORLD_DIR] [SITE]  build the site with WORLD_DIR's world
#   bash tools/web.sh test                      set up, build, run the browser tests
#   bash tools/web.sh bench                     measure the page beside the desktop frame,
#                                               and a dropped pack against the page's load
#
# The site (default build/web/site) is one static folder: index.html and the
# files it loads. WORLD_DIR (default data/) holds the world: the files of the
# game's list (world_files), and only those, are packed into it
# (tools/web_publish.py).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
web_build="$root/build/web"
publish="$root/tools/web_publish.py"
# The desktop editor's font (tools/CMakeLists.txt), which the page's editor
# writes with too.
editor_font=/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf
# Debian's emscripten runs its tools on Debian's node modules, whichever node
# comes first on PATH.
export NODE_PATH=/usr/share/nodejs

# Debian's emscripten and chromium, and the npm packages the tests pin.
setup() {
  local packages=(cmake emscripten chromium python3 fonts-dejavu-core python3-fonttools)
  if ! command -v node > /dev/null; then
    packages+=(nodejs)
  fi
  if ! command -v npm > /dev/null; then
    packages+=(npm)
  fi
  bash "$root/tools/setup.sh" "${packages[@]}"
  local tests="$root/tests/web"
  if [ ! -d "$tests/node_modules" ] || [ "$tests/package-lock.json" -nt "$tests/node_modules" ]; then
    # Puppeteer drives Debian's chromium; it must never fetch a browser.
    (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    touch "$tests/node_modules"
  fi
}

# The zip library the page reads packs with, at the version pinned in
# src/web/zip (installed once into the build folder, from the npm registry),
# copied into the site with its licence.
vendor_zip_library() {
  local site="$1" npm_dir="$web_build/zip"
  local lock="$root/src/web/zip/package-lock.json"
  if [ ! -d "$npm_dir/node_modules/@zip.js/zip.js" ] || [ "$lock" -nt "$npm_dir/node_modules" ]; then
    mkdir -p "$npm_dir"
    cp "$root/src/web/zip/package.json" "$lock" "$npm_dir/"
    (cd "$npm_dir" && npm ci --no-audit --no-fund --loglevel=error) >&2
    touch "$npm_dir/node_modules"
  fi
  local library="$npm_dir/node_modules/@zip.js/zip.js"
  cp "$library/dist/zip-core.min.js" "$site/zip-core.min.js"
  cp "$library/LICENSE" "$site/zip-core.LICENSE.txt"
}

# Writes the site's service worker: every file of the site with its SHA-256,
# and the build's name, made from them all, so that a change to any file
# makes a new build.
write_service_worker() {
  python3 - "$1" "$root/src/web/service-worker.js" <<'PY'
import hashlib, json, os, sys
site, template = sys.argv[1], sys.argv[2]
files = {}
for name in sorted(os.listdir(site)):
    if name != "sw.js" and os.path.isfile(os.path.join(site, name)):
        with open(os.path.join(site, name), "rb") as f:
            files[name] = hashlib.sha256(f.read()).hexdigest()
build = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
with open(template) as f:
    worker = f.read()
for mark, value in (("'/* @BUILD@ */'", json.dumps(build)), ("{/* @FILES@ */}", json.dumps(files, indent=2))):
    if mark not in worker:
        sys.exit("%s lacks the mark %s" % (template, mark))
    worker = worker.replace(mark, value)
with open(os.path.join(site, "sw.js"), "w") as f:
    f.write(worker)
PY
}

# The new build's folder while it is made, beside the site; removed if the
# build stops.
building=""
remove_unfinished_build() {
  if [ -n "$building" ]; then
    rm -rf -- "$building"
  fi
}
trap remove_unfinished_build EXIT

# Builds the site in a new folder beside SITE and puts it in SITE's place in
# one step at the end: a visitor gets the old build or the new one, and a
# build that stops leaves the old site (and its service worker) as it was.
build() {
  local world="${1:-$root/data}"
  local site="${2:-$web_build/site}"
  if [ ! -d "$world" ]; then
    echo "No world folder: $world" >&2
    exit 1
  fi
  world="$(realpath -- "$world")"
  site="$(realpath -m -- "$site")"
  python3 "$publish" check "$world" "$site" "$root/src/web/site"
  emcmake cmake -S "$root/src/web" -B "$web_build/cmake" -DCMAKE_BUILD_TYPE=Release 2>&1 > /dev/null |
    { grep -v '^configure: ' || true; } >&2
  cmake --build "$web_build/cmake" -j2
  # The world's files by the game's own list.
  local names
  names="$(node "$web_build/cmake/world_files.js")"
  local list
  mapfile -t list <<< "$names"
  mkdir -p -- "$(dirname -- "$site")"
  local new
  new="$(mktemp -u -- "$(dirname -- "$site")/.$(basename -- "$site").new.XXXXXX")"
  mkdir -- "$new"
  building="$new"
  cp "$root"/src/web/site/* "$building/"
  # The page's Restart button is held as long as the pad's Back: the number
  # is the game's own (src/common/Constants.h).
  local hold
  hold="$(sed -n 's/^inline constexpr int restartHoldMilliseconds = \([0-9][0-9]*\);$/\1/p' \
    "$root/src/common/Constants.h")"
  if [ -z "$hold" ]; then
    echo "No restartHoldMilliseconds in src/common/Constants.h" >&2
    exit 1
  fi
  sed -i "s/@restartHoldMilliseconds@/$hold/g" "$building/touch.js"
  cp "$web_build/cmake/game.js" "$web_build/cmake/game.wasm" "$web_build/cmake/pack_check.js" \
    "$web_build/cmake/pack_check.wasm" "$building/"
  vendor_zip_library "$building"
  # The world editor, and the font it writes with on the desktop.
  cp "$web_build/cmake/world_editor.js" "$web_build/cmake/world_editor.wasm" "$building/"
  # Only the characters the editor writes (it shows every other byte of a
  # world as an escape): 16 KB instead of 680.
  if ! /usr/bin/python3 -m fontTools.subset "$editor_font" --unicodes=U+0020-007E \
    --output-file="$building/DejaVuSansCondensed.ttf" 2> /dev/null; then
    echo "Cannot subset $editor_font: is python3-fonttools installed (bash tools/web.sh)?" >&2
    exit 1
  fi
  cp /usr/share/doc/fonts-dejavu-core/copyright "$building/DejaVuSansCondensed.LICENSE.txt"
  if ! python3 "$publish" pack "$world" "$building" "${list[@]}"; then
    echo "Nothing was published: $site is unchanged." >&2
    exit 1
  fi
  write_service_worker "$building"
  python3 "$publish" swap "$building" "$site"
  building=""
  echo "Built the site in $site with the world of $world"
}

# The browser tests' blit check, in a folder of its own (build/web/blit).
build_blit_check() {
  cmake --build "$web_build/cmake" -j2 --target blit_check
  mkdir -p "$web_build/blit"
  cp "$root/tests/web/blit/index.html" "$web_build/cmake/blit_check.js" \
    "$web_build/cmake/blit_check.wasm" "$web_build/blit/"
}

serve() {
  local site="$web_build/site" port="${OSTRAVEL_WEB_PORT:-8011}"
  exec python3 "$root/tools/web_serve.py" "$site" "$port"
}

case "${1:-}" in
  "")
    setup
    build
    serve
    ;;
  build)
    shift
    build "$@"
    ;;
  test)
    setup
    build
    build_blit_check
    # The desktop game, whose console the page's is held to.
    bash "$root/tools/setup.sh"
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
    cmake --build "$root/build" -j2 --target ostravel
    node --test "$root/tests/web/"
    ;;
  bench)
    bash "$root/tools/setup.sh"
    setup
    build
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
    cmake --build "$root/build" -j2 --target ostravel_bench
    node "$root/tools/bench/web_bench.js" "$web_build/site" "$root/build/tools/bench/ostravel_bench"
    # A pack of the shipped world, dropped onto the page.
    PYTHONPATH="$root/tests" python3 -c 'import sys
from ostravel_testing import packs
packs.write(sys.argv[1], packs.world_entries(sys.argv[2]))' "$web_build/shipped.ostravel" "$root/data"
    node "$root/tools/bench/web_pack_bench.js" "$web_build/site" "$web_build/shipped.ostravel"
    ;;
  *)
    echo "usage: bash tools/web.sh [build [WORLD_DIR] [SITE_DIR] | test | bench]" >&2
    exit 2
    ;;
esac
