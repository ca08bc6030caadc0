#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# The window on a large screen shows exactly the pixels of the scaling
# rule: the game fullscreen on a 3840 x 2160 screen under a small window
# manager, its map (a text screen: a whole scale across, none down) and its
# first frame of the walk (the same), then out of fullscreen in a window
# whose picture is no whole scale either way, and there a turn. Each
# capture is compared pixel for pixel with the picture that
# window_last_screen draws for the same game and the same window size,
# black bars and all. On X11 the processor hands the window its picture in
# bands of rows, so a band put in the wrong place, or cut short, shows
# here; the same again for a display that shares no memory with the game.
#   tests/window/large_screen.sh BUILD_DIR
set -u
window_work_name="window-large"
window_screen=3840x2160
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

failures=0

# exactly NAME KEYS_FILE: the window captured as NAME.png equals the
# picture of the game after the keys in KEYS_FILE in a window of its size.
exactly() {
    local size verdict
    size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
    "$build/window_last_screen" "$frozen_clock" "$maze_answers" "$2" "$work/$1-expected.png" "$size" >/dev/null ||
        return 1
    capture "$1-exact" || return 1
    verdict=$("$window_tool" same "$work/$1-exact.png" "$work/$1-expected.png" 0)
    local status=$?
    say "$current: $1 in $size: $verdict"
    [ "$status" -eq 0 ] || fails "the $1 in $size is not the rule's picture"
}

# walk_and_turn NAME: the first frame of the walk, then a turn, which
# redraws only the parts of the frame that changed, in bands of their own
# widths; each against the rule's picture.
walk_and_turn() {
    wait_picture "$1-walk" "$first_frame" || return 1
    exactly "$1-walk" "$work/walk.keys"
    keys Left
    wait_picture "$1-turn" "$turned_frame" || return 1
    exactly "$1-turn" "$work/turn.keys"
}

window_setup "${1:-build}" || exit 1
current=references
record maze "$maze_answers" "space" || exit 1
record turn "$maze_answers" "space left" || exit 1
map_picture=$(recorded_text_screen maze '^┌')
first_frame=$(recorded_frame maze)
turned_frame=$(recorded_frame turn)
: >"$work/map.keys"
echo space >"$work/walk.keys"
echo space Left >"$work/turn.keys"

window_manager_start || exit 1

game_args=(--fullscreen)
start_game fullscreen || exit 1
answer_lines "$maze_answers" || exit 1
wait_picture fullscreen-map "$map_picture" || exit 1
exactly fullscreen-map "$work/map.keys"
keys space
wait_picture fullscreen-walk "$first_frame" || exit 1
exactly fullscreen-walk "$work/walk.keys"
# 1111 x 777: a picture area of 1036 x 777, 3.24 pixels a dot across and
# 3.885 down.
keys F11
window_to_size 1111x777 || exit 1
walk_and_turn windowed || exit 1
keys Escape
wait_game_end || exit 1

# A display named otherwise than ":N" may be across a network, where the
# server cannot read the game's memory: the bands go in the requests.
game_args=()
start_game through-requests DISPLAY="unix/$DISPLAY" || exit 1
window_to_size 1111x777 || exit 1
answer_lines "$maze_answers" || exit 1
keys space
walk_and_turn requests || exit 1
keys Escape
wait_game_end || exit 1
if [ "$failures" -gt 0 ]; then
    say "$failures failed (captures and output in $work)"
    exit 1
fi
say "the large screen and a window of no whole scale show the rule's pixels"
