#!/usr/bin/env bash
# The analytics options reach the service of a scene: --analytics names the
# folder of its files (else the user's data folder), --analytics-endpoint
# turns the send queue on and is refused unless it is an http(s) address.
set -euo pipefail
bin=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

echo '{"objects":[{"name":"Analytics","components":[{"type":"KelAnalyticsService"}]}]}' > "$tmp/scene.json"

"$bin" --headless --scene "$tmp/scene.json" --frames 3 --analytics "$tmp/a" >/dev/null
[ -f "$tmp/a/events.jsonl" ] || { echo "no events file in --analytics folder"; exit 1; }
[ ! -e "$tmp/a/queue.jsonl" ] || { echo "a queue without an endpoint"; exit 1; }

XDG_DATA_HOME="$tmp/xdg" "$bin" --headless --scene "$tmp/scene.json" --frames 3 >/dev/null
[ -f "$tmp/xdg/brindle/analytics/events.jsonl" ] || { echo "no events file in the data folder"; exit 1; }

# Nobody listens on port 9 of the loopback address; quitting does not wait on it.
"$bin" --headless --scene "$tmp/scene.json" --frames 3 --analytics "$tmp/b" \
  --analytics-endpoint http://127.0.0.1:9/collect >/dev/null
[ -f "$tmp/b/queue.jsonl" ] || { echo "no queue with an endpoint"; exit 1; }

# A service placed with isAutoInitialized false waits for its owner: no files.
echo '{"objects":[{"name":"Analytics","components":[{"type":"KelAnalyticsService","fields":{"isAutoInitialized":false}}]}]}' > "$tmp/manual.json"
"$bin" --headless --scene "$tmp/manual.json" --frames 3 --analytics "$tmp/m" >/dev/null
[ ! -e "$tmp/m" ] || { echo "a service not initialized wrote files"; exit 1; }

"$bin" --check "$src/assets/settings/analytics.json" >/dev/null

for bad in ftp://127.0.0.1/collect file:///tmp/x 127.0.0.1/collect; do
  set +e
  err=$("$bin" --headless --scene "$tmp/scene.json" --frames 3 --analytics "$tmp/c" \
    --analytics-endpoint "$bad" 2>&1 >/dev/null); rc=$?
  set -e
  [ "$rc" -eq 2 ] || { echo "endpoint $bad: exit $rc"; exit 1; }
  echo "$err" | grep -q "^brindle: --analytics-endpoint: '$bad'" || { echo "message: $err"; exit 1; }
done
[ ! -e "$tmp/c" ] || { echo "a refused run wrote files"; exit 1; }
echo ok
