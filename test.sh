#!/usr/bin/env bash
# Sets up the machine, builds everything (benchmarks too) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh
cd "${STITCHORA_BUILD_DIR:-build}"
STITCHORA_FORCE_XVFB=1 ../scripts/testenv.sh ctest --output-on-failure -j"$(nproc)" "$@"
