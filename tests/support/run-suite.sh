#!/usr/bin/env bash
# Runs one suite for ctest. LeakSanitizer's tracer can itself crash while it holds the threads
# still running at exit ("Tracer caught signal 11", then "LeakSanitizer has encountered a fatal
# error"): the leak check did not happen, which says nothing about the suite. When every case
# passed and only that happened, the suite runs once more; any other outcome stands as it is.
set -u
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
for attempt in 1 2; do
    "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    if [ "$status" -ne 0 ] && [ "$attempt" -eq 1 ] \
        && grep -q "LeakSanitizer has encountered a fatal error" "$log" \
        && grep -qE "^Totals: [0-9]+ passed, 0 failed" "$log" \
        && ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer): " "$log"; then
        echo "run-suite: LeakSanitizer's tracer failed at exit; the suite runs once more" >&2
        continue
    fi
    exit "$status"
done
