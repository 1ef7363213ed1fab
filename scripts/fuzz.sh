#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, seeded from tests/fuzz/corpus.
#
#   scripts/fuzz.sh [--seconds N] [--build DIR] [--build-only | --no-build | --write-seeds] [TARGET...]
#
# Without targets every one runs, one after the other; the default is 1800 seconds each. The
# corpus each run grows is kept in DIR/corpus/<target> (default DIR: build/fuzz) and reused by the
# next run; inputs that crashed are left in DIR/findings/<target>. The exit status is that of the
# first target that failed. --write-seeds rewrites the seeds in tests/fuzz/corpus from the
# targets' own sample inputs instead of fuzzing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=1800
build="$top/build/fuzz"
mode=both
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --build-only) mode=build; shift ;;
    --no-build) mode=run; shift ;;
    --write-seeds) mode=seeds; shift ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
    esac
done
if [ ${#targets[@]} -eq 0 ]; then
    targets=(DeviceFileFuzz BackupFileFuzz BoardLinkFuzz DecoderLinkFuzz UpdaterFuzz TelnetFuzz ProcessorFuzz ReportFuzz ReplyScannerFuzz)
fi

if [ "$mode" != run ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DTESSELLON_FUZZ=ON >/dev/null
    cmake --build "$build" -j "${FUZZ_JOBS:-5}" --target "${targets[@]}"
fi
[ "$mode" = build ] && exit 0

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:allocator_may_return_null=1:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
if [ "$mode" = seeds ]; then
    for target in "${targets[@]}"; do
        rm -rf "$top/tests/fuzz/corpus/$target"
        FUZZ_WRITE_SEEDS="$top/tests/fuzz/corpus/$target" "$build/bin/$target"
        echo "== $target: $(ls "$top/tests/fuzz/corpus/$target" | wc -l) seeds"
    done
    exit 0
fi

status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    seeds=()
    [ -d "$top/tests/fuzz/corpus/$target" ] && seeds=("$top/tests/fuzz/corpus/$target")
    echo "== $target: $seconds s"
    if ! "$build/bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
            -dict="$top/tests/fuzz/link.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
            "$corpus" "${seeds[@]}"; then
        echo "== $target failed; the input is in $findings" >&2
        [ $status -eq 0 ] && status=1
    fi
done
exit $status
