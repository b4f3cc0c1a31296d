#!/bin/sh
# Runs a test under the openbox window manager on the X display of the caller (xvfb-run's):
# what a desktop does to windows, such as maximizing one, needs a window manager.
set -eu
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
# Ready once it has claimed the screen.
for _ in $(seq 1 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        break
    fi
    sleep 0.1
done
"$@"
