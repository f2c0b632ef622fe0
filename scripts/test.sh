#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite under them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVO_TEST_BUILD_DIR:-$here/build-test}"

bash "$here/scripts/install-deps.sh" --test

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVO_SANITIZE=ON -DKORVO_WERROR=ON
cmake --build "$build" -j 2

# Some warnings show only with optimisation: the release configuration of the
# libraries and programs (not the tests, not the pictures) compiles with
# warnings as errors too.
release="${build}-release"
cmake -S "$here" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_WERROR=ON \
  -DKORVO_BUILD_TESTS=OFF -DKORVO_BUILD_BENCH=OFF -DCMAKE_OPTIMIZE_DEPENDENCIES=ON >/dev/null
cmake --build "$release" -j 2 --target korvo_core korvo_ui korvoctl korvo-devsim korvo-picgen korvo-resgen

# The sanitizer settings and the platform plugin are properties of the tests
# themselves (CMakeLists.txt), so bare ctest runs them the same way.
ctest --test-dir "$build" -j 2 --output-on-failure --timeout 300
