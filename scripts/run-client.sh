#!/usr/bin/env bash
# Builds the Client, the Updater and the Simulator (release build, no sanitizers) in build/app
# and starts them.
#
#   ./scripts/run-client.sh [--chassis splicing|matrix|FILE] [--verbose]
#       The Simulator on a free loopback port (its data kept per chassis in
#       build/app/simulator/data/<chassis name>) and the Client with a settings profile of its
#       own (build/app/simulator/config, working folder build/app/simulator/client) that
#       already points at it. The operator's own settings, remembered password and local files
#       are not touched. Closing the Client stops the Simulator. --verbose makes the Simulator
#       log every command it receives.
#   ./scripts/run-client.sh --device [Client arguments]
#       The Client alone with the operator's normal settings, for a real processor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/app"

device=0
chassis=splicing
simulator_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --device) device=1; shift; break ;;
        --chassis)
            [ $# -ge 2 ] || { echo "run-client: --chassis needs splicing, matrix or a file" >&2; exit 2; }
            chassis=$2
            # A file is handed over as a full path: the Simulator runs from another folder.
            [ "$chassis" = splicing ] || [ "$chassis" = matrix ] || chassis=$(realpath -- "$chassis")
            shift 2 ;;
        --verbose) simulator_args+=(--verbose); shift ;;
        -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "run-client: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done

build_client() {
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELLON_BUILD_TESTS=OFF
    cmake --build "$build" --target Client Updater Simulator
}

if [ "$device" -eq 1 ]; then
    build_client
    cd "$build/bin"
    exec ./Client "$@"
fi

# One Client runs per user desktop: its single-instance lock ("Video Wall" and the user id) holds
# the process id of the one that runs. A second run stops here, before it builds, starts a
# Simulator or rewrites the settings the running Client uses.
refuse_running_client() {
    local runtime=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}/runtime-$(id -un)}
    local key pid
    key=$(printf 'Video Wall\0%s' "$(id -u)" | sha1sum | cut -c1-16)
    pid=$(sed -n 1p "$runtime/tsi-$key.lock" 2>/dev/null || true)
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        echo "run-client: a Client already runs on this desktop (process $pid); close it first" >&2
        exit 1
    fi
}
refuse_running_client

profile="$build/simulator"
client="$build/bin/Client"
work="$profile/client"
# Each chassis keeps its own data: the changes of one are no use on another.
data="$profile/data/$(basename -- "$chassis" .json)"
mkdir -p "$profile/config" "$data" "$work"
# One run at a time uses the profile: a second one started while the first still builds stops
# here. The Simulator and the Client do not inherit the lock.
exec 9>"$profile/run.lock"
if ! flock -n 9; then
    echo "run-client: another run-client.sh uses $profile; close its Client first" >&2
    exit 1
fi
build_client
# A Client started while this one was built.
refuse_running_client
log="$profile/simulator.log"
# What this run's Client writes to stderr, read once it ends; no other run shares it.
client_err=$(mktemp "$profile/client.err.XXXXXX")

"$build/bin/Simulator" --port 0 --board-port 0 --chassis "$chassis" --data "$data" \
    --point-client "$profile/config" "${simulator_args[@]}" >"$log" 2>&1 9>&- &
simulator=$!
stop_simulator() {
    if kill -0 "$simulator" 2>/dev/null; then
        kill -TERM "$simulator" 2>/dev/null || true
        wait "$simulator" 2>/dev/null || true
    fi
    rm -f -- "$client_err"
}
trap stop_simulator EXIT
trap 'exit 130' INT TERM

for _ in $(seq 300); do
    grep -q '^Simulator: ready' "$log" && break
    if ! kill -0 "$simulator" 2>/dev/null; then
        cat "$log" >&2
        echo "run-client: the Simulator did not start" >&2
        exit 1
    fi
    sleep 0.1
done
grep -q '^Simulator: ready' "$log" || { cat "$log" >&2; echo "run-client: the Simulator did not get ready" >&2; exit 1; }
sed '/^Simulator: ready/q' "$log"
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
echo "run-client: log in with the default account $(cache TESSELLON_DEFAULT_USER) (password $(cache TESSELLON_DEFAULT_PASSWORD));" \
     "the Simulator's log is $log"

# The Client's settings, its key file and working files stay in the profile. Without a session
# bus the remembered password goes to the profile's encrypted store, not to the desktop's
# credential store entry that a real site's Client uses.
status=0
(cd "$work" && env XDG_CONFIG_HOME="$profile/config" DBUS_SESSION_BUS_ADDRESS="unix:path=$profile/no-bus" \
    "$client" 9>&-) 2> >(tee "$client_err" >&2) || status=$?
if grep -q 'this is already running' "$client_err" 2>/dev/null; then
    echo "run-client: a Client already runs on this desktop; close it first" >&2
    exit 1
fi

# A Client that restarts itself (device mode changed, factory reset) goes on in this folder.
client_runs() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/cwd" 2>/dev/null)" = "$work" ] && [ "$(readlink "$p/exe" 2>/dev/null)" = "$client" ] && return 0
    done
    return 1
}
while client_runs; do
    sleep 1
done
exit "$status"
