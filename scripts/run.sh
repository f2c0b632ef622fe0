#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs them.
#
# The main window is not built yet, so this runs the command-line tool:
#   bash scripts/run.sh                 -> korvoctl info
#   bash scripts/run.sh read -o x.bin   -> korvoctl read -o x.bin
# When no mouse is plugged in, a simulated one (korvo-devsim) is started for
# the duration of the command, and the tool finds it like a plugged-in mouse.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVO_BUILD_DIR:-$here/build}"

bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVO_BUILD_TESTS=OFF -DKORVO_BUILD_BENCH=OFF
cmake --build "$build" -j 2

korvoctl="$build/src/cli/korvoctl"
devsim="$build/src/sim/korvo-devsim"
[ $# -gt 0 ] || set -- info

if [ -z "${XDG_RUNTIME_DIR:-}" ] && [ -z "${KORVO_SIM_DIR:-}" ]; then
  export KORVO_SIM_DIR="${TMPDIR:-/tmp}/korvo-sim-$(id -u)"
fi

status=0
"$korvoctl" devices >/dev/null 2>&1 || status=$?
if [ "$status" -eq 3 ]; then
  echo "No Korvo mouse found: starting the simulated mouse korvo-devsim." >&2
  ready="$(mktemp)"
  "$devsim" --name "run-$$" >"$ready" 2>&1 &
  sim=$!
  trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -f "$ready"' EXIT
  for _ in $(seq 100); do
    [ -s "$ready" ] && break
    sleep 0.05
  done
  echo "Simulated mouse at $(head -n 1 "$ready")" >&2
fi

"$korvoctl" "$@"
