#!/usr/bin/env bash
# with-xvfb.sh "SERVER OPTIONS" COMMAND...: runs the command on a private
# Xvfb. The server picks its own free display number (-displayfd), so tests
# started together never take the same one, as xvfb-run -a can. -noreset:
# without it the server resets whenever its last client disconnects, and a
# test that connects again at that moment is refused.
set -euo pipefail
options="$1"
shift
folder="$(mktemp -d)"
# shellcheck disable=SC2086
Xvfb -displayfd 5 -noreset $options 5>"$folder/display" 2>"$folder/log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$folder"' EXIT
for _ in $(seq 600); do
  [ -s "$folder/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    cat "$folder/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$folder/display" ]; then
  echo "with-xvfb.sh: Xvfb did not start within 30 s" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$folder/display")" "$@"
