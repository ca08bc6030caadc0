#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# Peak resident memory of the real game fullscreen on a large screen, and
# what of it the game shares with the X server, where the window's pixels
# would be the one buffer that grows with the screen:
#   bench/measure_fullscreen_memory.sh [BUILD_DIR] [WIDTHxHEIGHT]
# Plays a keyboard game to its first frames fullscreen under a small window
# manager in a private X server (3840x2160 unless told), as
# bench/measure_window.sh plays its games.
set -u
window_screen=${2:-3840x2160}
window_work_name=fullscreen-memory
# shellcheck source=../tests/window/lib.sh
. "$(dirname "$0")/../tests/window/lib.sh"

window_setup "${1:-build}" || exit 1
current=fullscreen

window_manager_start || exit 1

game_args=(--fullscreen)
start_game fullscreen || exit 1
size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
answer_lines "$maze_answers"
record maze "$maze_answers" "space" || exit 1
keys space
wait_picture walk "$(recorded_frame maze)" || exit 1
keys Up Up Left Up Right
sleep 1
peak=$(resident_peak_kb "$game_pid")
# What the X server reads the pixels from is System V shared memory: the
# processor's two band buffers, two megabytes each whatever the screen
# (SDL's frame buffer, as large as the window, where SDL's own way of
# drawing is taken).
window_pixels=$(awk '/^[0-9a-f]+-[0-9a-f]+ / { shared = $6 ~ /^\/SYSV/ } /^Rss:/ && shared { kb += $2 }
                     END { print kb + 0 }' "/proc/$game_pid/smaps")
keys Escape
wait_game_end || exit 1

cat <<REPORT
irrgarten fullscreen in a $window_screen X server, window $size, drawn by: ${IRRGARTEN_RENDER:-its own choice}
  peak resident memory (VmHWM)            $peak kB   (aim <= 40 MB)
  of it shared with the X server          $window_pixels kB
REPORT
