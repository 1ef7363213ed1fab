#!/bin/sh
# Runs a suite inside a private D-Bus session with an unlocked gnome-keyring secret service
# whose files live below the test's working directory.
set -e
export HOME="$PWD/keyring-home"
export XDG_DATA_HOME="$HOME/data"
rm -rf "$HOME"
mkdir -p "$XDG_DATA_HOME"
exec dbus-run-session -- sh -c 'printf "tessellon-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$0" "$@"' "$@"
