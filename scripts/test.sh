#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite under them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVO_TEST_BUILD_DIR:-$here/build-test}"

bash "$here/scripts/install-deps.sh"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVO_SANITIZE=ON -DKORVO_WERROR=ON
cmake --build "$build" -j 2

# The sanitizer settings and the platform plugin are properties of the tests
# themselves (CMakeLists.txt), so bare ctest runs them the same way.
ctest --test-dir "$build" -j 2 --output-on-failure --timeout 300
