#!/usr/bin/env bash
# Builds and runs the tests.
#   bash test.sh            plain build, whole suite
#   bash test.sh sanitize   ASan+UBSan build (whole suite), TSan build (threaded tests)
#   bash test.sh all        both of the above
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

run_suite() {  # folder, sanitizer, ctest label filter
    local dir=$1 sanitize=$2 label=$3
    cmake -S . -B "$dir" -DPEXUL_TESTS=ON -DPEXUL_SANITIZE="$sanitize" >/dev/null
    cmake --build "$dir" -j "$jobs"
    echo "== tests: ${sanitize:-plain}${label:+ (label $label)}"
    if [ -n "$label" ]; then
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L "$label"
    else
        ctest --test-dir "$dir" --output-on-failure -j "$jobs"
    fi
}

mode=${1:-plain}
if [ "$mode" = plain ] || [ "$mode" = all ]; then
    run_suite build "" ""
fi
if [ "$mode" = sanitize ] || [ "$mode" = all ]; then
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    run_suite build-asan address ""
    run_suite build-tsan thread threads
fi
