#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# The real game in a real X server, played with real key presses.
#   tests/window/run.sh BUILD_DIR [CASE ...]
# Every picture the window shows is compared with what irrgarten-shot
# records for the same frozen clock and the same keys.
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=settings_cases.sh
. "$(dirname "$0")/settings_cases.sh"

# The most of one core a waiting game may use here. The game itself stays
# far below 1 %; the margin is for a loaded test machine.
idle_limit=2.0

failures=0
failed_cases=""

# A game that burns the processor while it waits still plays on, so that
# one run shows every fault; the case fails at its end.
check_idle() {  # check_idle WHERE
    local used
    used=$(idle_percent "$game_pid" 3) || return 1
    say "$current: idle $1: $used % of one core"
    check "idle $1 below $idle_limit % (was $used %)" awk -v u="$used" -v l="$idle_limit" 'BEGIN { exit !(u < l) }' ||
        case_failed=1
    return 0
}

ends_with_status_0() {  # waits for the game's end and checks its status
    wait_game_end || return 1
    check "status 0 (was $game_status)" test "$game_status" -eq 0
}

# --- the references ---

dialogue_answers="0,abc,3,40000"
dialogue_keys="2 5 enter 2 enter 1 . 5 enter 0 , 5 enter . 5 enter J T enter t"

make_references() {
    current=references
    record dialogue "$dialogue_answers" "$dialogue_keys" || return 1
    dialogue_picture=$(recorded_text_screen dialogue 'Breite n')
    local text=${dialogue_picture%.png}.txt
    check "the recorded dialogue re-asks and says Redo from start and Overflow" \
        test "$(grep -c '^Redo from start$' "$text")" -eq 3 -a "$(grep -c '^Overflow$' "$text")" -eq 1 \
        -a "$(grep -c '^Breite n? ' "$text")" -eq 3 -a "$(grep -c '^Höhe m? ' "$text")" -eq 3 || return 1
    # The line-input cursor blinks behind the last typed letter; the
    # recorder draws none, so that one cell is left out.
    local row length
    row=$(awk 'NF { last = NR } END { print last }' "$text")
    length=$(awk -v r="$row" 'NR == r { print length($0) }' "$text")
    dialogue_cursor="$((length * 9)),$(((row - 1) * 16)),$((length * 9 + 8)),$((row * 16 - 1))"

    record_to_the_exit || return 1
    record break "3,"$'\x03'",.5,t" "" || return 1
    break_picture=$(recorded_text_screen break '^\*Break\*$')
    check "the recorder shows the congratulation and the stop screen" \
        test -n "$congratulation_picture" -a -n "$break_picture"
}

# --- the cases ---

answer_dialogue() {  # the whole dialogue with wrong answers, all but the last Enter
    local answer
    for answer in 0 abc 3 40000 25 2 1.5 0,5 .5 JT; do line "$answer"; done
    xdotool type -- t
}

# The whole game: the dialogue with wrong answers, the map, the first frame,
# the walk to the exit, the congratulation.
whole_game() {
    start_game whole_game || return 1
    say "$current: first prompt on view $startup_ms ms after the start"
    check_idle "at the dialogue" || return 1
    answer_dialogue
    wait_picture dialogue "$dialogue_picture" "$dialogue_cursor" || return 1
    keys Return
    wait_picture map "$map_picture" || return 1
    check_idle "at the map" || return 1
    keys space
    wait_picture first_frame "$first_frame" || return 1
    check_idle "waiting for a key in the walk" || return 1
    # shellcheck disable=SC2046
    keys $(shot_keys_to_x "$route")
    stays_on_last_screen congratulation "$congratulation_picture" || return 1
    check_idle "on the last screen" || return 1
    local pressed
    pressed=$(milliseconds)
    keys space
    ends_with_status_0 || return 1
    say "$current: ended $(($(milliseconds) - pressed)) ms after the key that left the last screen"
    check "the congratulation on standard output" \
        grep -q 'Gratuliere! :-) Sie haben den Ausgang gefunden' "$work/whole_game.out"
}

# The screens to read stay until a key, a click or the close button, and
# the game then ends with its own status; a signal still ends it at once.
# Each: the end (exit: through the exit; break: Ctrl+C in the dialogue and
# a key for its "Hit any key"), what ends the wait, the status.
last_screen_cases="exit click 0
exit close 0
break key 1
break close 1
break TERM 143"

last_screen() {
    local end how status
    while read -r end how status; do
        one_last_screen "$end" "$how" "$status" || return 1
    done <<<"$last_screen_cases"
}

one_last_screen() {  # one_last_screen END HOW STATUS
    local name="last-$1-$2" picture=$congratulation_picture text='^Gratuliere! :-)'
    start_game "$name" || return 1
    if [ "$1" = exit ]; then
        to_the_walk || return 1
        # shellcheck disable=SC2046
        keys $(shot_keys_to_x "$route")
    else
        picture=$break_picture text='^\*Break\*$'
        line 3
        keys ctrl+c
        wait_picture "$name-stop" "$break_picture" || return 1
        keys space
    fi
    stays_on_last_screen "$name" "$picture" || return 1
    check "nothing echoed while the window stays" test ! -s "$work/$name.out" || return 1
    case $2 in
        click) click ;;
        key) keys Return ;;
        close) close_window ;;
        *) kill -s "$2" "$game_pid" ;;
    esac
    wait_game_end 5 || return 1
    check "status $3 after the $2 (was $game_status)" test "$game_status" -eq "$3" || return 1
    check "the last screen echoed" grep -q "$text" "$work/$name.out" || return 1
    check "nothing on standard error" test ! -s "$work/$name.err"
}

escape_in_the_maze() {
    start_game escape_in_the_maze || return 1
    to_the_walk || return 1
    keys Up Up Left Escape
    ends_with_status_0 &&
        check "no congratulation" bash -c "! grep -q Gratuliere '$work/escape_in_the_maze.out'"
}

close_in_the_dialogue() {
    start_game close_in_the_dialogue || return 1
    xdotool type -- 12
    close_window
    ends_with_status_0
}

# The map, also in a window made narrow and then wide: the picture stays
# 4:3 in the middle, with black bars beside or above it. The window asks
# the desktop's compositor to keep compositing it (2), so no frame tears.
close_at_the_map() {
    start_game close_at_the_map || return 1
    answer_lines "$maze_answers" || return 1
    wait_picture close_at_the_map "$map_picture" || return 1
    local bypass
    bypass=$(xprop -id "$window" _NET_WM_BYPASS_COMPOSITOR)
    check "compositor kept (was: $bypass)" test "${bypass##*= }" = 2 || case_failed=1
    xdotool windowmove "$window" 0 0
    xdotool windowsize "$window" 800 900
    wait_picture map-narrow "$map_picture" || return 1
    xdotool windowsize "$window" 1200 500
    wait_picture map-wide "$map_picture" || return 1
    close_window
    ends_with_status_0
}

close_in_the_walk() {
    start_game close_in_the_walk || return 1
    to_the_walk || return 1
    keys Up
    close_window
    ends_with_status_0
}

# The window's icon, the menu icons' picture in each size up to 64, there
# from the window's first moment on view, with no window manager to ask
# for it.
window_icon() {
    start_game window_icon || return 1
    check "the icon there when the window was first on view" test "$icon_at_map" = 1 || return 1
    local verdict status
    verdict=$("$window_tool" icon "$window" "$build/packaging/icons")
    status=$?
    say "$current: _NET_WM_ICON $verdict; xprop shows $(xprop -id "$window" _NET_WM_ICON | grep -c 'Icon (')"
    check "_NET_WM_ICON holds the menu icons, 32 and 64 among them ($verdict)" test "$status" -eq 0 || return 1
    close_window
    ends_with_status_0
}

no_display() {
    local display status
    for display in "" ":4711"; do
        if [ -z "$display" ]; then
            env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$game" >"$work/no_display.out" 2>"$work/no_display.err" </dev/null
        else
            env -u WAYLAND_DISPLAY DISPLAY="$display" timeout 10 "$game" >"$work/no_display.out" \
                2>"$work/no_display.err" </dev/null
        fi
        status=$?
        say "$current: DISPLAY='$display': status $status, says: $(tail -n 1 "$work/no_display.err")"
        check "a non-zero status without a display" test "$status" -ne 0 -a "$status" -ne 124 || return 1
        check "a message about the display on standard error" grep -qi display "$work/no_display.err" || return 1
    done
}

# The stick: button A leaves the map, the calibration screen, a sweep of
# the stick, button B, a few frames of turning, Esc.
joystick() {
    record calibration "$joystick_answers" "space" || return 1
    local calibration_picture
    calibration_picture=$(recorded_frame calibration)
    start_stick_game joystick && joystick_game
    local played=$?
    nudge=""
    exec 7>&-
    return "$played"
}

joystick_game() {
    answer_lines "$joystick_answers" || return 1
    # A press during the map's warm-up is forgotten: pressed again until
    # the calibration screen comes.
    nudge=press_a
    wait_picture calibration "$calibration_picture" || return 1
    nudge=""
    stick_sweep calibration "$calibration_picture" || return 1
    nudge=press_b
    wait_colour walk-start 5555ff 10 || return 1  # the sky of the view
    nudge=""
    stick axis 0 20000 200
    wait_change walk-turned "$work/walk-start.png" || return 1
    stick axis 0 0 200
    keys Escape
    ends_with_status_0
}

# shellcheck source=faults.sh
. "$(dirname "$0")/faults.sh"

# --- main ---

window_setup "${1:-build}" || exit 1
say "X server on $DISPLAY, work in $work"
make_references || { say "cannot make the reference pictures"; exit 1; }
shift
cases=${*:-whole_game last_screen escape_in_the_maze close_in_the_dialogue close_at_the_map close_in_the_walk window_icon
             no_display joystick signals stuck_display display_gone display_gone_saves close_in_the_other_phases
             late_wakeup key_burst command_line settings_stick closed_streams broken_pipe full_output}
# shellcheck disable=SC2086
run_cases "all passed" $cases
