#!/usr/bin/env bash
# The browser stage of the test command: the browser build (scripts/web.sh
# --build-only, incremental after the first run: build/web-deps and
# build/web-build are kept) played in headless Chromium by touch
# (tools/browser_test.py), with progress checked across a reload and a
# closed tab. Prints its wall time, also when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
t0=$(date +%s)
trap 'echo "browser stage: $(( $(date +%s) - t0 )) s wall"' EXIT
bash scripts/setup.sh --web --browser
bash scripts/web.sh --build-only
/usr/bin/python3 tools/browser_test.py --web build/web --out build/browser-test
