#!/bin/sh
# Ends the virtual X display that display_start.sh started, and returns once
# it is gone: the cleanup of the CTest fixture x_display.
#
# Usage: display_stop.sh FOLDER
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 FOLDER" >&2
    exit 1
fi
folder=$1
rm -f "$folder/display"
[ -f "$folder/xvfb.pid" ] || exit 0
pid=$(cat "$folder/xvfb.pid")
rm -f "$folder/xvfb.pid"
# Only an Xvfb of ours: the number may belong to another program by now.
case $(cat "/proc/$pid/comm" 2>/dev/null) in
    Xvfb) ;;
    *) exit 0 ;;
esac
kill "$pid" 2>/dev/null
deadline=$(($(date +%s) + 20))
while kill -0 "$pid" 2>/dev/null; do
    if [ "$(date +%s)" -gt "$deadline" ]; then
        echo "FAIL: Xvfb $pid is still there 20 seconds after it was told to end" >&2
        kill -9 "$pid" 2>/dev/null
        exit 1
    fi
    sleep 0.1
done
echo "Xvfb $pid ended"
