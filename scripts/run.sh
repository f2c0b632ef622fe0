#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVO_BUILD_DIR:-$here/build}"

bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVO_BUILD_TESTS=OFF -DKORVO_BUILD_BENCH=OFF
cmake --build "$build" -j 2

# The main window does not exist yet: show what is built and run the
# command-line tool when it is there.
if [ -x "$build/src/cli/korvoctl" ]; then
  exec "$build/src/cli/korvoctl" "$@"
fi
echo "Built: the core library (profiles, key tables, languages, application state)."
echo "No program to start yet; the test command exercises what is built."
