#!/bin/sh
# Builds the fuzz targets and the key soak with clang under the address and
# undefined-behaviour sanitizers (in build-fuzz), then runs every fuzz
# target at the same time for SECONDS seconds each (60 unless given), each
# from its committed seeds in tests/fuzz/corpus/NAME, with the libFuzzer
# flags in tests/fuzz/NAME.options if there is one (lines of # are
# comments). A crash, a sanitizer report or a hang fails the run; the input
# that caused it is kept in build-fuzz/findings/NAME/ (run the target on
# that file to see it again).
#   scripts/fuzz.sh [SECONDS]
# IRRGARTEN_FUZZ_WORKERS=K runs K processes per target on one corpus (the
# scaling target twice as many).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${IRRGARTEN_FUZZ_WORKERS:-1}
jobs=$(nproc 2>/dev/null || echo 2)

if ! command -v clang++ >/dev/null 2>&1; then
    echo "irrgarten fuzz: clang++ is missing (Debian packages clang and libclang-rt-14-dev)" >&2
    exit 1
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DIRRGARTEN_FUZZ=ON -DIRRGARTEN_WERROR=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target irrgarten-fuzz >/dev/null

# The corpus a run grows is its own; the committed seeds stay as they are.
pids=""
for program in build-fuzz/fuzz-*; do
    name=${program#build-fuzz/fuzz-}
    seeds=tests/fuzz/corpus/$name
    mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name" build-fuzz/logs "$seeds"
    flags=""
    [ -f "tests/fuzz/$name.options" ] && flags=$(grep -v "^#" "tests/fuzz/$name.options")
    # The scaling target checks every pixel of windows up to a screen's
    # size, about a hundred inputs a second where the others run
    # thousands: it gets twice the processes, so that a short run gives it
    # a few thousand windows.
    processes=$workers
    [ "$name" = scaling ] && processes=$((workers * 2))
    worker=1
    while [ "$worker" -le "$processes" ]; do
        # shellcheck disable=SC2086
        "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
            -artifact_prefix="build-fuzz/findings/$name/" $flags \
            "build-fuzz/corpus/$name" "$seeds" >"build-fuzz/logs/$name.$worker.log" 2>&1 &
        pids="$pids $!:$name.$worker"
        worker=$((worker + 1))
    done
done

failed=0
for entry in $pids; do
    pid=${entry%%:*}
    run=${entry#*:}
    if wait "$pid"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$run.log")
        echo "fuzz $run: ${runs:-?} runs in $seconds s, no fault"
    else
        failed=1
        echo "fuzz $run: FAULT (build-fuzz/logs/$run.log):" >&2
        grep -v '^ *#[0-9]' "build-fuzz/logs/$run.log" | tail -n 40 >&2
    fi
done
exit "$failed"
