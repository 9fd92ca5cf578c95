#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts Stitchora (arguments are passed on, e.g. a design path).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh
export GDK_BACKEND=x11
exec "${STITCHORA_BUILD_DIR:-build}/bin/Stitchora" "$@"
