#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build/tests and
# runs the whole suite through ctest. Extra arguments go to ctest (e.g. -L slow, -R PropModel).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/tests"
jobs=$(nproc)
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSELLON_SANITIZE=ON
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
