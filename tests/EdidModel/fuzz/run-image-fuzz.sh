#!/bin/sh
# Builds the EDID image fuzz target with clang and runs it for a bounded time, seeded with the
# sample EDIDs. Usage: run-image-fuzz.sh BUILD_DIR SECONDS
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target EdidImageFuzz
rm -rf "$build/corpus" && mkdir -p "$build/corpus" "$build/seeds"
cp "$here"/../data/*.bin "$build/seeds/"
cd "$build"
exec ./EdidImageFuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 corpus seeds
