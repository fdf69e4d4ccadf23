#!/bin/sh
# Starts the one virtual X display (Xvfb) that every end-to-end test of a
# run uses, and returns once a client can talk to it: the setup of the
# CTest fixture x_display. display_stop.sh ends it.
#
# Usage: display_start.sh FOLDER
# Writes FOLDER/display (the display's number) and FOLDER/xvfb.pid.
#
# The server runs with -noreset: without it, Xvfb starts afresh whenever its
# last client leaves, and a client that connects during that reset is
# refused ("could not connect to display"), which is what a test's xdotool
# leaving just as the program arrives did now and then.
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 FOLDER" >&2
    exit 1
fi
folder=$1
for pair in Xvfb:xvfb xdotool:xdotool; do
    if ! command -v "${pair%%:*}" >/dev/null 2>&1; then
        echo "FAIL: ${pair%%:*} is not installed (Debian package ${pair#*:}; tools/install-deps installs it)" >&2
        exit 1
    fi
done
mkdir -p "$folder" || exit 1

# A display this folder already has (a setup run again, as --repeat does)
# is used as it is, so that no server is left behind.
if [ -s "$folder/display" ] && [ -s "$folder/xvfb.pid" ] \
    && [ "$(cat "/proc/$(cat "$folder/xvfb.pid")/comm" 2>/dev/null)" = Xvfb ] \
    && DISPLAY=:$(head -n 1 "$folder/display") xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "display :$(head -n 1 "$folder/display") (Xvfb $(cat "$folder/xvfb.pid"), already running)"
    exit 0
fi
rm -f "$folder/display" "$folder/xvfb.pid"

# Xvfb picks a free display number itself and writes it to descriptor 3
# once it listens. Its output goes to a file, so that CTest does not wait
# for it to end.
: >"$folder/display.new"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$folder/display.new" </dev/null >"$folder/xvfb.out" 2>&1 &
pid=$!
echo "$pid" >"$folder/xvfb.pid"

deadline=$(($(date +%s) + 20))
until grep -q '^[0-9][0-9]*$' "$folder/display.new" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$(date +%s)" -gt "$deadline" ]; then
        echo "FAIL: Xvfb gave no display number; its output:" >&2
        sed 's/^/  /' "$folder/xvfb.out" >&2
        kill "$pid" 2>/dev/null
        exit 1
    fi
    sleep 0.1
done
display=:$(head -n 1 "$folder/display.new")
until DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$(date +%s)" -gt "$deadline" ]; then
        echo "FAIL: no client can reach the display $display; Xvfb's output:" >&2
        sed 's/^/  /' "$folder/xvfb.out" >&2
        kill "$pid" 2>/dev/null
        exit 1
    fi
    sleep 0.1
done
mv "$folder/display.new" "$folder/display"
echo "display $display (Xvfb $pid)"
