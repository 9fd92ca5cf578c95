#!/usr/bin/env bash
# The sanitizer check, from a fresh clone of the checkout's HEAD in a folder of its own (kept for a look):
# 1. the headless folders and their tests built with AddressSanitizer and UndefinedBehaviorSanitizer (gcc) and
#    run, no sanitizer check switched off;
# 2. the fuzz targets built with clang and libFuzzer, replaying their seed files.
# Prints the time of each step and of the whole.
#   scripts/sanitize-check.sh [-jN] [work folder]      (default -j2, work folder under /tmp)
#   scripts/sanitize-check.sh --replay <build folder>   the part the test suite runs: the fuzz targets the build
#                                                       made with the sanitizers around a plain replay (its
#                                                       sanitize-replay/ folder), over their seeds in a folder
#                                                       of their own
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=-j2
if [ "${1:-}" = --replay ]; then
    build=$2
    if [ ! -f "$build/fuzz/targets.txt" ]; then
        echo "sanitize-check: no fuzz targets in $build: build the target sanitize_replay (a full build does)"
        exit 1
    fi
    corpus=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-replay.XXXXXX")
    if "$root/scripts/fuzz-replay.sh" "$build" "$corpus"; then
        rm -rf "$corpus"
        exit 0
    fi
    echo "sanitize-check: the seeds and the logs are in $corpus"
    exit 1
fi
case "${1:-}" in -j*) jobs=$1; shift ;; esac
work=${1:-$(mktemp -d /tmp/sanitize-check.XXXXXX)}
mkdir -p "$work"
work=$(realpath "$work")
start=$SECONDS
# Runs a build quietly; its log's end when it fails.
quiet_build() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { grep -v '^\[' "$log" | tail -60; return 1; }
}

step() {
    local name=$1 began=$SECONDS rc=0
    shift
    "$@" || rc=$?
    echo "sanitize-check: $name: $([ $rc = 0 ] && echo ok || echo FAILED) in $((SECONDS - began)) s" >&2
    return $rc
}

clone() {
    rm -rf "$work/src"
    git -c advice.detachedHead=false clone --quiet --no-local "$root" "$work/src"
    git -c advice.detachedHead=false -C "$work/src" checkout --quiet --detach "$(git -C "$root" rev-parse HEAD)"
}

# The folders below the windows, as the top CMakeLists.txt lists them, whose tests need no display.
headless=$(sed -n '/^set(STITCHORA_FOLDERS/,/)/p' "$root/CMakeLists.txt" | tr -s ' ()\n' '\n' |
    grep -v -x -e '' -e 'set' -e 'STITCHORA_FOLDERS' | tr '\n' ' ')

asan_build() {
    cmake -S "$work/src" -B "$work/build-asan" -G Ninja -DSTITCHORA_SANITIZE=ON -DSTITCHORA_BENCH=OFF >/dev/null
    local targets=()
    for folder in $headless; do
        ninja -C "$work/build-asan" -t targets all | grep -q "^${folder}_tests:" && targets+=("${folder}_tests")
    done
    quiet_build "$work/asan-build.log" cmake --build "$work/build-asan" --target "${targets[@]}" -- "$jobs"
}

asan_tests() {
    local labels
    labels=$(echo $headless | tr ' ' '|')
    cd "$work/build-asan"
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" STITCHORA_BUILD_DIR="$work/build-asan" \
        STITCHORA_FORCE_XVFB=1 "$work/src/scripts/testenv.sh" \
        ctest "$jobs" --output-on-failure -L "^($labels)\$" -LE gui --timeout 900 >"$work/asan-tests.log" 2>&1 &&
        tail -3 "$work/asan-tests.log" && return 0
    grep -E -A60 "^(The following tests FAILED|[0-9]+% tests passed)" "$work/asan-tests.log" | tail -80
    grep -m3 -B2 -A30 -E "ERROR: (Address|Leak)Sanitizer|runtime error" "$work/asan-tests.log" || true
    return 1
}

fuzz_build() {
    CC=clang CXX=clang++ cmake -S "$work/src" -B "$work/build-fuzz" -G Ninja -DSTITCHORA_FUZZ=ON \
        -DSTITCHORA_BENCH=OFF >/dev/null
    quiet_build "$work/fuzz-build.log" cmake --build "$work/build-fuzz" --target fuzz_all -- "$jobs"
}

fuzz_replay() {
    "$work/src/scripts/fuzz-replay.sh" "$work/build-fuzz" "$work/corpus"
}

rc=0
step clone clone || exit 1
step "sanitizer build" asan_build || rc=1
[ $rc = 0 ] && { step "sanitizer tests" asan_tests || rc=1; }
step "fuzz build" fuzz_build && { step "fuzz seed replay" fuzz_replay || rc=1; } || rc=1
echo "sanitize-check: $([ $rc = 0 ] && echo green || echo RED) in $((SECONDS - start)) s ($work)" >&2
exit $rc
