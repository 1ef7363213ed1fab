#!/usr/bin/env bash
# Builds the Client (release build, no sanitizers) in build/app and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build/app" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELLON_BUILD_TESTS=OFF
cmake --build "$top/build/app" --target Client Updater
cd "$top/build/app/bin"
exec ./Client "$@"
