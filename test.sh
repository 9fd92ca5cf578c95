#!/usr/bin/env bash
# Sets up the machine, builds everything (benchmarks too) and runs every test. Prints the wall time of each step.
set -euo pipefail
cd "$(dirname "$0")"
step() {
    local name=$1 start=$SECONDS rc=0
    shift
    "$@" || rc=$?
    echo "test.sh: $name took $((SECONDS - start)) s" >&2
    return $rc
}
step set-up ./scripts/setup.sh
step build ./scripts/build.sh
cd "${STITCHORA_BUILD_DIR:-build}"
step tests env STITCHORA_FORCE_XVFB=1 ../scripts/testenv.sh ctest --output-on-failure -j"$(nproc)" "$@"
