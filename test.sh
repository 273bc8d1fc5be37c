#!/usr/bin/env bash
# Builds and runs the tests.
#   bash test.sh            plain build, whole suite
#   bash test.sh sanitize   ASan+UBSan build (whole suite), TSan build (threaded tests)
#   bash test.sh all        both of the above
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

# The suite runs without the caller's desktop: the desktop tests (label
# desktop) start an X server of their own.
unset DISPLAY WAYLAND_DISPLAY

run_suite() {  # folder, sanitizer, ctest label filter, label left out
    local dir=$1 sanitize=$2 label=$3 left_out=${4:-}
    cmake -S . -B "$dir" -DPEXUL_TESTS=ON -DPEXUL_SANITIZE="$sanitize" >/dev/null
    cmake --build "$dir" -j "$jobs"
    echo "== tests: ${sanitize:-plain}${label:+ (label $label)}${left_out:+ (without label $left_out)}"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" ${label:+-L "$label"} ${left_out:+-LE "$left_out"}
}

mode=${1:-plain}
if [ "$mode" = plain ] || [ "$mode" = all ]; then
    run_suite build "" ""
fi
if [ "$mode" = sanitize ] || [ "$mode" = all ]; then
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    run_suite build-asan address "" desktop
    # The desktop tests under ASan+UBSan without leak detection: fontconfig,
    # below GTK's text, keeps its caches to the end, which LeakSanitizer
    # reports as leaks. They stay out of TSan (GTK is not built for it).
    echo "== tests: address (label desktop, no leak detection)"
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ctest --test-dir build-asan --output-on-failure -L desktop
    run_suite build-tsan thread threads
fi
