#!/usr/bin/env bash
# A headless run writes the demo's view as a 540 x 960 PNG through EGL and stops at that frame.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
out=$("$bin" --headless --scene Demo --screenshot "$tmp/shot.png" --screenshot-frame 5 --summary)
echo "$out" | grep -q '"frames":5'
python3 - "$tmp/shot.png" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
w, h = struct.unpack('>II', data[16:24])
assert (w, h) == (540, 960), (w, h)
PY
# A frame past the end of the run is an error, not a silent success.
if "$bin" --headless --frames 3 --prefs "$tmp/prefs.db" --screenshot "$tmp/late.png" --screenshot-frame 10 2>/dev/null; then exit 1; fi
