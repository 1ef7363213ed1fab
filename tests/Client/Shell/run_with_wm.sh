#!/bin/sh
# Runs a suite on the display of xvfb-run with the openbox window manager, which the suite waits
# for (TESSELLON_WINDOW_MANAGER=1).
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
