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
# GTK's own input method takes a key as it comes: no input method server answers later, so a key typed through
# the X server stands in its edit once the program has dispatched it.
export GTK_IM_MODULE=gtk-im-context-simple
# Sanitizer builds: leaks that system libraries keep on purpose are not reported.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# test_sandbox takes a display through a lock file in the run's runtime folder; made now, so that the home stays as
# the run recorded it.
lock_of() { : >"$home/runtime/stitchora-display-${1//[^[:alnum:]]/_}.lock"; }
if [ -n "${DISPLAY:-}" ] && [ -z "${STITCHORA_FORCE_XVFB:-}" ]; then
    lock_of "$DISPLAY"
    exec "$@"
fi
# Virtual displays, one per core (STITCHORA_TEST_DISPLAY_COUNT), so that window tests run side by side, each on a
# server it holds alone (build/tools/test_sandbox --display picks one). Only holders of the run's cookie connect.
count=${STITCHORA_TEST_DISPLAY_COUNT:-$(nproc)}
[ "$count" -ge 1 ] || count=1
auth="$home/.Xauthority"
cookie=$(mcookie)
# The servers read every cookie of the file; each client finds the one filed under its display, added below.
(umask 077 && : >"$auth")
xauth -q -f "$auth" add :0 . "$cookie"
# What the servers say stays out of the run's home, which no test may change.
said="$build/test-displays"
rm -rf "$said"
mkdir -p "$said"
servers=()
numbers=()
stop_servers() {
    for pid in "${servers[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${servers[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}
trap stop_servers EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < count; ++i)); do
    # The server picks a free display and writes its number when it takes connections.
    Xvfb -displayfd 3 -auth "$auth" -nolisten tcp -screen 0 1920x1080x24 3>"$said/$i" >"$said/$i.log" 2>&1 &
    servers+=($!)
done
for ((i = 0; i < count; ++i)); do
    for ((wait = 0; wait < 600; ++wait)); do
        [ -s "$said/$i" ] && break
        kill -0 "${servers[$i]}" 2>/dev/null || break
        sleep 0.1
    done
    number=$(tr -dc 0-9 <"$said/$i")
    if [ -z "$number" ]; then
        echo "testenv.sh: Xvfb did not start:" >&2
        cat "$said/$i.log" >&2
        exit 2
    fi
    xauth -q -f "$auth" add ":$number" . "$cookie"
    lock_of ":$number"
    numbers+=(":$number")
done
export XAUTHORITY="$auth" DISPLAY="${numbers[0]}" STITCHORA_TEST_DISPLAYS="${numbers[*]}"
"$@"
