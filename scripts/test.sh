#!/usr/bin/env bash
# Sets everything up, builds and runs every test: one timed stage a line
# (scripts/stages.sh prints each one's wall time and a summary at the end).
# BRINDLE_PRESET picks the preset (default; CI's fresh build uses ci).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
preset="${BRINDLE_PRESET:-default}"
jobs="$(nproc)"

stage setup bash scripts/setup.sh
stage configure cmake --preset "$preset"
stage build cmake --build --preset "$preset" -j "$jobs"
stage test ctest --preset "$preset" -j "$jobs"
stage asan bash scripts/test_asan.sh
stage fuzz bash scripts/test_fuzz.sh
stage browser bash scripts/test_browser.sh
