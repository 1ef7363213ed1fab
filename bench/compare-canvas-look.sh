#!/usr/bin/env bash
# Compares the canvas look of the work tree with that of another commit, pixel by pixel:
# builds bench_CanvasLook (Release) from both, saves the 8 x 8 wall at zoom 0.5 and 0.25 with
# each, and compares the pictures (see bench/CanvasLookCompare.cpp for the figures printed).
#
#   bench/compare-canvas-look.sh [BASE_COMMIT (default main)] [OUT_DIR (default /tmp/canvas-look)]
#
# The base tree gets this work tree's CanvasLookCompare.cpp, so both builds take the same
# pictures. Exit code: that of the comparison (0: no channel differs by more than 2).
set -euo pipefail

base=${1:-main}
out=${2:-/tmp/canvas-look}
root=$(git rev-parse --show-toplevel)
jobs=${JOBS:-5}

rm -rf "$out/base-src" "$out/before" "$out/after" "$out/diff"
mkdir -p "$out/base-src"
git -C "$root" archive "$base" | tar -x -C "$out/base-src"
cp "$root/bench/CanvasLookCompare.cpp" "$out/base-src/bench/"
if ! grep -q bench_CanvasLook "$out/base-src/bench/CMakeLists.txt"; then
    sed -n '/^# Canvas pictures for a look comparison/,$p' "$root/bench/CMakeLists.txt" >> "$out/base-src/bench/CMakeLists.txt"
fi

cmake -S "$out/base-src" -B "$out/base-build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$out/base-build" --target bench_CanvasLook -j "$jobs"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$root/build/bench" --target bench_CanvasLook -j "$jobs"

"$out/base-build/bench/bench_CanvasLook" --save "$out/before"
"$root/build/bench/bench/bench_CanvasLook" --save "$out/after"
"$root/build/bench/bench/bench_CanvasLook" --compare "$out/before" "$out/after" --diff "$out/diff"
