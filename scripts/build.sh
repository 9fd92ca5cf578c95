#!/usr/bin/env bash
# Configures and builds the tree into build/ (or $STITCHORA_BUILD_DIR). Bare words are targets; options
# go to cmake --build as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STITCHORA_BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja ${STITCHORA_CMAKE_ARGS:-}
fi
args=()
for a in "$@"; do
    case "$a" in
    -*) args+=("$a") ;;
    *) args+=(--target "$a") ;;
    esac
done
cmake --build "$build" "${args[@]}"
