#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# The two ways the window is drawn show the same picture. The map, the
# first frame of the walk and the calibration screen are captured from the
# game drawn by the processor (IRRGARTEN_RENDER=cpu) and by the graphics
# processor (IRRGARTEN_RENDER=gpu; in Xvfb that is Mesa's llvmpipe, a real
# OpenGL) in a window of 1600 x 1200, where the graphics screen is a whole
# scale (5 x 6): its captures must be equal pixel for pixel. The text map's
# width is no whole scale there (720 dots over 1600 pixels), so its smooth
# step may round apart by a few levels. Asked for the graphics processor
# where no OpenGL loads, the game says so and draws the same pictures.
#   tests/window/render_paths.sh BUILD_DIR
set -u
window_work_name="window-render"
window_screen=1600x1200
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# How far the two smooth steps may round apart, in levels of a channel.
step_rounding=2

failures=0

# The window at the size of the comparison, and no capture before it is.
to_comparison_size() {
    xdotool windowmove "$window" 0 0
    window_to_size 1600x1200
}

keyboard_game() {  # keyboard_game WAY: WAY-map.png, WAY-frame.png
    start_game "$1-keyboard" IRRGARTEN_RENDER="$1" || return 1
    to_comparison_size || return 1
    answer_lines "$maze_answers" || return 1
    wait_picture "$1-map" "$map_picture" || return 1
    keys space
    wait_picture "$1-frame" "$first_frame" || return 1
    keys Escape
    wait_game_end
}

stick_game() {  # stick_game WAY: WAY-calibration.png
    local played
    start_stick_game "$1-stick" IRRGARTEN_RENDER="$1"
    played=$?
    if [ "$played" -eq 0 ]; then
        to_comparison_size && answer_lines "$joystick_answers" && nudge=press_a &&
            wait_picture "$1-calibration" "$calibration_picture"
        played=$?
        nudge=""
        close_window
        wait_game_end
    fi
    exec 7>&-
    return "$played"
}

# The graphics processor's path asked for where no OpenGL library loads:
# one line says so and what draws the pictures instead, the same ones.
no_opengl_game() {
    start_game gpu-no-opengl IRRGARTEN_RENDER=gpu SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1 || return 1
    answer_lines "$maze_answers" || return 1
    wait_picture gpu-no-opengl-map "$map_picture" || return 1
    keys space
    wait_picture gpu-no-opengl-frame "$first_frame" || return 1
    keys Escape
    wait_game_end || return 1
    local said
    said=$(cat "$work/gpu-no-opengl.err")
    say "$current: said: $said"
    [ "$(wc -l <"$work/gpu-no-opengl.err")" -eq 1 ] && [[ $said == "irrgarten: IRRGARTEN_RENDER=gpu, but "* ]] &&
        [[ $said == *"/nonexistent/libGL.so.1"*"; "*" draw"*"." ]] ||
        fails "no single warning that the asked-for OpenGL is not there"
}

same_picture() {  # same_picture NAME TOLERANCE
    local verdict
    verdict=$("$window_tool" same "$work/cpu-$1.png" "$work/gpu-$1.png" "$2")
    local status=$?
    say "$current: $1: $verdict"
    [ "$status" -eq 0 ] || fails "the $1 differs between the two ways of drawing"
}

window_setup "${1:-build}" || exit 1
current=references
record maze "$maze_answers" "space" || exit 1
record calibration "$joystick_answers" "space" || exit 1
map_picture=$(recorded_text_screen maze '^┌')
first_frame=$(recorded_frame maze)
calibration_picture=$(recorded_frame calibration)

for way in cpu gpu; do
    keyboard_game "$way" || fails "the keyboard game, drawn by $way"
    stick_game "$way" || fails "the stick game, drawn by $way"
done
current=no-opengl
no_opengl_game || fails "the game asked for OpenGL where there is none"
current=compare
if [ "$failures" -eq 0 ]; then
    same_picture frame 0
    same_picture calibration 0
    same_picture map "$step_rounding"
fi
if [ "$failures" -gt 0 ]; then
    say "$failures failed (captures and output in $work)"
    exit 1
fi
say "both ways of drawing show the same pictures"
