#!/bin/bash
# The demo gallery idle in a real window on a virtual X server, its date
# edit focused so that the caret blinks: the processor time the process took
# over SECONDS (default 10) as a share of one core, its resident memory and
# its threads, all read from /proc.
#   bench/desktop/idle_gallery.sh build/release/apps/demo/qorv_demo [SECONDS]
set -eu
demo=$1
seconds=${2:-10}
display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $demo_pid $server 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display "$demo" >/dev/null 2>&1 &
demo_pid=$!
window=$(DISPLAY=$display xdotool search --sync --onlyvisible --pid "$demo_pid" | head -1)
# The date edit is the first tab stop: a click into the window and Tab... the
# gallery focuses it itself when it has none; a click at its top left makes sure.
DISPLAY=$display xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
sleep 2   # start-up work done
ticks() { awk '{ print $14 + $15 }' "/proc/$demo_pid/stat"; }
hz=$(getconf CLK_TCK)
start=$(ticks)
sleep "$seconds"
end=$(ticks)
rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$demo_pid/status")
threads=$(awk '/^Threads/ { print $2 }' "/proc/$demo_pid/status")
awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" -v rss="$rss" -v th="$threads" \
    'BEGIN { printf "cpu %.3f %% of a core over %d s, resident %.1f MB, %d threads\n", 100 * t / hz / s, s, rss / 1024, th }'
