#!/usr/bin/env bash
# Runs a command as the tests expect: a private home and XDG folders under the build folder, UTF-8 text,
# UTC, X11 through a virtual display when none is given. Each test process then gets folders of its own from
# the build's test_sandbox; this home is only the run's, and no test may change it (the tree_unchanged test).
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "${STITCHORA_BUILD_DIR:-build}")
cd "$caller"
home="$build/test-home"
rm -rf "$home"
mkdir -p -m 0700 "$home" "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
       XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime"
export LC_ALL=C.UTF-8 TZ=UTC GDK_BACKEND=x11 NO_AT_BRIDGE=1
# Sanitizer builds: leaks that system libraries keep on purpose are not reported.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [ -n "${DISPLAY:-}" ] && [ -z "${STITCHORA_FORCE_XVFB:-}" ]; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
