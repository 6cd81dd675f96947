#!/usr/bin/env bash
# Sets everything up, builds and runs the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target brindle
exec ./build/default/bin/brindle "$@"
