#!/usr/bin/env bash
# Configures and builds the tree into build/ (or $STITCHORA_BUILD_DIR). Extra arguments go to cmake --build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STITCHORA_BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja ${STITCHORA_CMAKE_ARGS:-}
fi
cmake --build "$build" "$@"
