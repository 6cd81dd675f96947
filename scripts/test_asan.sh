#!/usr/bin/env bash
# A stage of the test command: builds the asan preset (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole suite there, leak checks on
# (the asan test preset suppresses only Mesa's own allocations). The soak
# and the browser test stay out (ctest labels soak and browser): minutes
# under the sanitizers, and the browser runs none of this code natively.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
trap 'echo "test_asan: $(( $(date +%s) - start )) s wall"' EXIT
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)" -LE 'soak|browser'
