#!/usr/bin/env bash
# A stage of the test command: builds the fuzz targets and runs each briefly
# (a minute in all, scripts/fuzz.sh) from the shipped seeds alone, in a
# scratch folder, so that every run starts from the same corpus. Fails when
# a target finds a crash, hang or leak; the finding is copied to
# build/fuzz/test-findings/ to reproduce with the target's binary.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
work=$(mktemp -d)
trap 'rm -rf "$work"; echo "test_fuzz: $(( $(date +%s) - start )) s wall"' EXIT
set +e
FUZZ_WORK="$work" bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
rc=$?
set -e
if [ "$rc" -ne 0 ]; then
  mkdir -p build/fuzz/test-findings
  cp -r "$work/findings/." build/fuzz/test-findings/
  echo "test_fuzz: findings kept in build/fuzz/test-findings/"
fi
exit "$rc"
