#!/usr/bin/env bash
# Builds Brindle for the browser (WebGL2, touch) into build/web and serves it.
#   bash scripts/web.sh                  build, then serve on http://127.0.0.1:8080/
#   bash scripts/web.sh --host ADDRESS   serve on ADDRESS (a phone on the same network)
#   bash scripts/web.sh --port N         serve on port N
#   bash scripts/web.sh --build-only     stop after the build
# The libraries Debian ships no browser build of (Clipper, Bullet, SQLite,
# Dear ImGui) are built once from their Debian source packages into
# build/web-deps; delete that folder to build them again. Recast and Detour
# come compiled from npm (@recast-navigation/wasm, pinned) into build/web-npm.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

HOST=127.0.0.1
PORT=8080
BUILD_ONLY=0
while [ $# -gt 0 ]; do
  case "$1" in
    --host) HOST=${2:?--host needs an address}; shift 2 ;;
    --port) PORT=${2:?--port needs a number}; shift 2 ;;
    --build-only) BUILD_ONLY=1; shift ;;
    *) echo "web: unknown option $1" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh --web
# Debian's emscripten runs its JavaScript tools on the system node, which
# finds Debian's node modules (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
JOBS=$(( $(nproc) < 4 ? $(nproc) : 4 ))

DEPS=$ROOT/build/web-deps
t_deps=$(date +%s)
bash scripts/web_deps.sh "$DEPS" "$JOBS"

# Recast and Detour for the browser's navigation: the npm package at the
# version and integrity hash of apps/brindle/web/npm/package-lock.json,
# which npm ci checks the download against. Installed again when the lock
# changes.
NPM=$ROOT/build/web-npm
if ! cmp -s apps/brindle/web/npm/package-lock.json "$NPM/package-lock.json" ||
  [ ! -d "$NPM/node_modules/@recast-navigation/wasm/dist" ]; then
  rm -rf "$NPM" && mkdir -p "$NPM"
  cp apps/brindle/web/npm/package.json apps/brindle/web/npm/package-lock.json "$NPM/"
  (cd "$NPM" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
echo "web: libraries ready in $(( $(date +%s) - t_deps )) s"

t0=$(date +%s)
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRINDLE_WEB_DEPS="$DEPS" -DBRINDLE_WEB_NPM="$NPM" -DBRINDLE_WEB_OUT="$ROOT/build/web" >/dev/null
cmake --build build/web-build -j "$JOBS"
echo "web: built build/web in $(( $(date +%s) - t0 )) s:"
ls -l build/web | tail -n +2

[ "$BUILD_ONLY" = 1 ] && exit 0
exec python3 scripts/web_serve.py --host "$HOST" --port "$PORT" build/web
