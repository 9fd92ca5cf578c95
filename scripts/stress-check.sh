#!/usr/bin/env bash
# Runs the tests of a build folder in ctest's random order while every core is kept busy by busy loops this script
# starts (at the normal priority, so they compete with the tests as another user's work would), N times over.
# Prints each run's result line and wall time; exits non-zero when a run failed.
#   scripts/stress-check.sh [N] [build folder] [ctest arguments...]
#   scripts/stress-check.sh --fresh-clones N [ctest arguments...]
#     each run clones the committed tree afresh and runs its ./test.sh (set-up, build, tests) under the load;
#     a green run's clone is removed, a red one's is kept beside its log
#     N             runs (default 1)
#     build folder  default build/ (or $STITCHORA_BUILD_DIR)
#     ctest args    passed on, e.g. -L "gui|layout|journeys" --repeat until-fail:3
#   STRESS_JOBS     ctest's -j (default: the number of cores); a fresh clone's test.sh uses the number of cores
#   STRESS_LOAD     busy loops started (default: the number of cores)
#   STRESS_NICE     their niceness (default 0)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=1
build=${STITCHORA_BUILD_DIR:-$root/build}
clones=0
if [ "${1:-}" = --fresh-clones ]; then
    clones=1
    shift
fi
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    runs=$1
    shift
fi
if [ $clones -eq 0 ] && [ $# -gt 0 ] && [ "$1" != -- ] && [[ $1 != -* ]]; then
    build=$1
    shift
fi
[ "${1:-}" = -- ] && shift
if [ "$runs" -lt 1 ] || { [ $clones -eq 0 ] && [ ! -f "$build/CTestTestfile.cmake" ]; }; then
    echo "usage: scripts/stress-check.sh [N] [build folder] [ctest arguments...] (no tests in $build)" >&2
    echo "       scripts/stress-check.sh --fresh-clones N [ctest arguments...]" >&2
    exit 2
fi
[ $clones -eq 0 ] && build=$(realpath "$build")
cores=$(nproc)
jobs=${STRESS_JOBS:-$cores}
load=${STRESS_LOAD:-$cores}
logs=$(mktemp -d "${TMPDIR:-/tmp}/stress-check.XXXXXX")

loaders=()
stop_load() {
    for pid in "${loaders[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${loaders[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    loaders=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < load; ++i)); do
    nice -n "${STRESS_NICE:-0}" bash -c 'while :; do :; done' &
    loaders+=($!)
done

# A fresh clone's ./test.sh, as a new user runs it: its own build folder and its own Xvfb.
run_clone() {
    local clone=$logs/clone-$run
    git clone -q "$root" "$clone" &&
        (cd "$clone" && env -u STITCHORA_BUILD_DIR -u DISPLAY ./test.sh --schedule-random "$@") &&
        rm -rf "$clone"
}

if [ $clones -eq 1 ]; then
    echo "stress-check: $runs fresh clone(s) of $(git -C "$root" rev-parse --short HEAD) through ./test.sh --schedule-random $*, $load busy loop(s) on $cores core(s); logs in $logs"
else
    echo "stress-check: $runs run(s) of ctest --schedule-random -j$jobs $* in $build, $load busy loop(s) on $cores core(s); logs in $logs"
fi
failed=0
for ((run = 1; run <= runs; ++run)); do
    log=$logs/run-$run.log
    began=$SECONDS
    rc=0
    if [ $clones -eq 1 ]; then
        run_clone "$@" >"$log" 2>&1 || rc=$?
    else
        (cd "$build" && STITCHORA_BUILD_DIR=$build "$root/scripts/testenv.sh" \
            ctest --schedule-random --output-on-failure -j"$jobs" "$@") >"$log" 2>&1 || rc=$?
    fi
    result=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1)
    echo "stress-check: run $run/$runs: ${result:-no result line (ctest exited $rc)} in $((SECONDS - began)) s (load $(cut -d' ' -f1-3 /proc/loadavg))"
    [ $clones -eq 1 ] && grep '^test.sh: ' "$log" | sed 's/^/stress-check:   /' || true
    if [ $rc -ne 0 ]; then
        failed=$((failed + 1))
        sed -n '/^The following tests FAILED:/,$p' "$log" | grep -E '^\s+[0-9]+ - ' | sed 's/^/stress-check:   /' || true
    fi
done
echo "stress-check: $((runs - failed)) of $runs run(s) green"
[ $failed -eq 0 ]
