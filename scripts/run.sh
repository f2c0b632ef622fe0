#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it.
#
#   bash scripts/run.sh                 -> the desktop program korvo
#   bash scripts/run.sh ctl info        -> the command-line tool: korvoctl info
#
# When no mouse is plugged in, the simulated mouse korvo-devsim is started
# first (and ended afterwards), and the program finds it like a real one.
# On a machine without a display the program runs on its own X server
# (Xvfb): once its main window is up, a screenshot is saved as
# korvo-window.png in the current folder and the program is ended.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVO_BUILD_DIR:-$here/build}"

bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVO_BUILD_TESTS=OFF -DKORVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 2 --target korvo korvoctl korvo-devsim korvo-xshot

korvo="$build/src/app/korvo"
korvoctl="$build/src/cli/korvoctl"
devsim="$build/src/sim/korvo-devsim"
xshot="$build/tools/xshot/korvo-xshot"

if [ -z "${XDG_RUNTIME_DIR:-}" ] && [ -z "${KORVO_SIM_DIR:-}" ]; then
  export KORVO_SIM_DIR="${TMPDIR:-/tmp}/korvo-sim-$(id -u)"
  mkdir -p -m 700 "$KORVO_SIM_DIR"
fi

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

status=0
"$korvoctl" devices >/dev/null 2>&1 || status=$?
if [ "$status" -eq 3 ]; then
  echo "No Korvo mouse found: starting the simulated mouse korvo-devsim." >&2
  ready="$(mktemp)"
  "$devsim" --name "run-$$" >"$ready" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    [ -s "$ready" ] && break
    sleep 0.05
  done
  echo "Simulated mouse at $(head -n 1 "$ready")" >&2
  rm -f "$ready"
fi

if [ "${1:-}" = "ctl" ]; then
  shift
  "$korvoctl" "$@"
  exit
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$korvo"
  exit
fi

echo "No display: running the program on its own X server (Xvfb)." >&2
displayfile="$(mktemp)"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$displayfile" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do
  [ -s "$displayfile" ] && break
  sleep 0.05
done
export DISPLAY=":$(head -n 1 "$displayfile")"
rm -f "$displayfile"

"$korvo" &
program=$!
shot="$PWD/korvo-window.png"
if "$xshot" "$shot" '^Korvo Software( \(simulated mouse\))?$'; then
  kill -TERM "$program"
  wait "$program" || true
  echo "Screenshot of the main window: $shot"
else
  kill -TERM "$program" 2>/dev/null || true
  wait "$program" || true
  echo "The main window did not show; see the messages above." >&2
  exit 1
fi
