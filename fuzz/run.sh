#!/usr/bin/env bash
# Builds the fuzz targets (clang, in build-fuzz) and runs each for the given
# number of seconds on its committed corpus (fuzz/corpus/NAME) and a working
# corpus that grows from run to run (build-fuzz/corpus/NAME). An input that
# makes a target fail is kept in fuzz/regressions/NAME, which the test suite
# replays; commit it with the fix.
#   bash fuzz/run.sh SECONDS [NAME...]    the targets one after another
#   PARALLEL=1 bash fuzz/run.sh ...       all at once
# Every target runs at nice 19. Logs: build-fuzz/logs/NAME.log. Exits
# non-zero when a target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:?usage: fuzz/run.sh SECONDS [NAME...]}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(monitor_line settings_file memory_images executor disassembler)
fi

cmake -S . -B build-fuzz -DPEXUL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "${JOBS:-8}" --target fuzz_targets
mkdir -p build-fuzz/logs

# The targets make a scratch folder their current directory: every path
# they are given is absolute. Their scratch folders go to a memory file
# system where there is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi

# A write past a target's file size limit fails; the targets ignore its
# signal, which libFuzzer must therefore not catch (-handle_xfsz=0).
run_target() {
    local name=$1
    local work=$root/build-fuzz/corpus/$name kept=$root/fuzz/regressions/$name
    mkdir -p "$work" "$kept"
    nice -n 19 "$root/build-fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -handle_xfsz=0 \
        -print_final_stats=1 -artifact_prefix="$kept/" "$work" "$root/fuzz/corpus/$name" \
        >"$root/build-fuzz/logs/$name.log" 2>&1
}

report() {  # name, exit status
    local log=build-fuzz/logs/$1.log
    local runs coverage
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
    if [ "$2" -eq 0 ]; then
        echo "$1: ${runs:-?} inputs, $coverage"
    else
        echo "$1: FAILED (exit $2), $coverage; see $log and fuzz/regressions/$1"
    fi
}

failed=0
declare -A pids
collect() {  # name: waits for its run and reports it
    local status=0
    wait "${pids[$1]}" || status=$?
    report "$1" "$status"
    [ "$status" -eq 0 ] || failed=1
}
for name in "${targets[@]}"; do
    run_target "$name" &
    pids[$name]=$!
    [ -n "${PARALLEL:-}" ] || collect "$name"
done
if [ -n "${PARALLEL:-}" ]; then
    for name in "${targets[@]}"; do collect "$name"; done
fi
exit $failed
