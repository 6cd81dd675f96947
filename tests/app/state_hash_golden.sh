#!/usr/bin/env bash
# The golden state hash of the test course guards refactors that must not
# change behaviour. Checked only in the default build (RelWithDebInfo, no
# sanitizers): other compilers and optimisation levels may round differently.
# Update it deliberately, with the reason in the commit message, when a change
# alters the course's behaviour on purpose (levels, opponents, water, ...).
set -euo pipefail
bin=$1
golden=b3aa3cab29a36abc
if [[ ${BRINDLE_GOLDEN_HASH:-0} != 1 ]]; then
  echo "golden hash is checked in the default build only"
  exit 77
fi
out=$("$bin" --headless --scene TestCourse --autopilot --seconds 30 --seed 7 --summary)
hash=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["stateHash"])' "$out")
echo "stateHash $hash (golden $golden)"
[[ $hash == "$golden" ]]
