#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# Demos in the real window. Games played there with --record play back
# headless (irrgarten-shot --demo) with every picture the window showed, in
# order; a demo made headless plays in the window (--play) with the
# recorder's pictures; --timedemo runs in the window.
#   tests/window/demo.sh BUILD_DIR [CASE ...]
# IRR_KEEP_DEMOS=DIR keeps the recorded demos there (how the committed
# demos under tests/demo/demos were made).
set -u
window_work_name="window-demos"
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

failures=0
failed_cases=""

fails() {  # fails WHAT: says what went wrong in the current case
    say "$current: FAILED: $*"
    return 1
}

keep_demo() {  # keep_demo NAME: the recorded demo into IRR_KEEP_DEMOS
    [ -n "${IRR_KEEP_DEMOS:-}" ] && mkdir -p "$IRR_KEEP_DEMOS" && cp "$work/$1.demo" "$IRR_KEEP_DEMOS/"
    return 0
}

# Where the picture lies in the window, from a capture of a known picture;
# the same for every later capture, since the window keeps its size.
area=""
learn_area() {  # learn_area CAPTURE REFERENCE
    area=$("$window_tool" area "$work/$1.png" "$2") || fails "cannot place $2 in $1.png"
}

# in_order DIR CAPTURE...: every capture, in order, is one of DIR's
# pictures (irrgarten-shot's numbering); the same picture may be seen twice.
in_order() {
    local dir=$1 from=1 name found
    shift
    for name in "$@"; do
        found=$("$window_tool" find "$work/$name.png" "$dir" "$from" "$area") ||
            fails "$name.png is none of the replay's pictures from $from on ($found)" || return 1
        from=$found
    done
    say "$current: $# captures found in order among $(ls "$dir"/*.png | wc -l) pictures"
}

# replay NAME: the recorded demo played headless into NAME-replay/, which
# must end where the recorded game ended.
replay() {
    "$shot" --demo "$work/$1.demo" --out "$work/$1-replay" >"$work/$1-replay.log" 2>&1 ||
        fails "the replay failed: $(cat "$work/$1-replay.log")" || return 1
    grep -q 'the game ended$' "$work/$1-replay.log" || fails "the replay did not end: $(cat "$work/$1-replay.log")"
}

# --- the cases ---

make_references() {
    current=references
    record maze "$maze_answers" "space" || return 1
    map_picture=$(recorded_text_screen maze '^┌')
    first_frame=$(recorded_frame maze)
    [ -n "$map_picture" ] && [ -n "$first_frame" ] || fails "the recorder shows no map or no first frame" || return 1
    route=$("$window_tool" route "${map_picture%.png}.txt")
}

# A keyboard game recorded in the window, captured after every key of the
# walk to the exit; the replay shows each capture, and a second replay
# writes the same files byte for byte.
keyboard() {
    game_args=(--record "$work/keyboard.demo")
    start_game keyboard || return 1
    game_args=()
    answer_lines "$maze_answers" || return 1
    wait_picture kb-map "$map_picture" || return 1
    learn_area kb-map "$map_picture" || return 1
    keys space
    wait_picture kb-frame "$first_frame" || return 1
    local shots=(kb-map kb-frame) keys_to_exit key step=0
    read -r -a keys_to_exit <<<"$(shot_keys_to_x "$route")"
    # The last key leaves the maze and ends the game.
    for key in "${keys_to_exit[@]:0:${#keys_to_exit[@]}-1}"; do
        keys "$key"
        step=$((step + 1))
        sleep 0.1
        capture "kb-step$step" && shots+=("kb-step$step")
    done
    keys "${keys_to_exit[-1]}"
    # The demo has its end while the last screen stays: the key that ends
    # the wait is no input of the game's.
    leave_last_screen || return 1
    wait_game_end || return 1
    [ "$game_status" -eq 0 ] || fails "status $game_status" || return 1
    grep -q '^e [0-9]* 0 exit$' "$work/keyboard.demo" || fails "no end line through the exit in the demo" || return 1
    keep_demo keyboard
    replay keyboard || return 1
    in_order "$work/keyboard-replay" "${shots[@]}" || return 1
    "$shot" --demo "$work/keyboard.demo" --out "$work/keyboard-again" >/dev/null 2>&1 &&
        diff -r "$work/keyboard-replay" "$work/keyboard-again" >/dev/null ||
        fails "a second replay wrote other files"
}

# A joystick game recorded in the window: the calibration with a sweep of
# the virtual stick, a turn and a walk forward, Esc. Every picture
# depends on every clock and stick reading; the replay shows each capture.
joystick() {
    record calibration "$joystick_answers" "space" || return 1
    calibration_picture=$(recorded_frame calibration)
    game_args=(--record "$work/joystick.demo")
    start_stick_game joystick
    local started=$?
    game_args=()
    [ "$started" -eq 0 ] && joystick_game
    local played=$?
    nudge=""
    exec 7>&-
    [ "$played" -eq 0 ] || return 1
    grep -q '^e [0-9]* 0 esc$' "$work/joystick.demo" || fails "no end line by Esc in the demo" || return 1
    keep_demo joystick
    replay joystick || return 1
    in_order "$work/joystick-replay" "${shots[@]}"
}

joystick_game() {
    answer_lines "$joystick_answers" || return 1
    nudge=press_a
    wait_picture js-calibration "$calibration_picture" || return 1
    nudge=""
    learn_area js-calibration "$calibration_picture" || return 1
    shots=(js-calibration)
    stick_sweep js-calibration "$calibration_picture" || return 1
    shots+=(js-calibration-right js-calibration-left js-calibration-up js-calibration-down js-calibration-rest)
    nudge=press_b
    wait_colour js-walk 5555ff 10 || return 1
    nudge=""
    shots+=(js-walk)
    # A quarter turn to the left, into the corridor there, and a few steps.
    stick axis 0 -32768 100
    sleep 0.6
    capture js-turning && shots+=(js-turning)
    sleep 0.6
    stick axis 0 0 100
    capture js-turned && shots+=(js-turned)
    stick axis 1 -16000 100
    sleep 0.3
    capture js-forward && shots+=(js-forward)
    stick axis 1 0 100
    sleep 0.2
    capture js-stopped && shots+=(js-stopped)
    keys Escape
    wait_game_end || return 1
    [ "$game_status" -eq 0 ] || fails "status $game_status"
}

# A demo made headless plays in the window at its pace: every capture from
# the map on is one of the recorder's own pictures.
headless_in_window() {
    "$shot" --clock "$frozen_clock" --answers "$maze_answers" --keys "space $route" \
        --record "$work/headless.demo" --out "$work/headless" >"$work/headless.log" 2>&1 ||
        fails "irrgarten-shot --record: $(cat "$work/headless.log")" || return 1
    # The recorder ran in no time: its keys are spread out, 0.4 s apart and
    # 2 s at the map, so that the window's pictures can be watched.
    awk 'BEGIN { t = 0 }
         NR == 1 { print; next }
         $1 == "k" && $3 != "-" { t += map ? 2000 : 400; map = 0 }
         $1 == "c" { map = 1 }
         { $2 = t; print }' "$work/headless.demo" >"$work/headless-paced.demo"
    game_args=(--play "$work/headless-paced.demo")
    start_game headless_in_window || return 1
    game_args=()
    wait_picture hw-map "$map_picture" || return 1
    learn_area hw-map "$map_picture" || return 1
    follow_recorded hw-now "$work/headless" "$area" || return 1
    wait_game_end || return 1
    [ "$game_status" -eq 0 ] || fails "status $game_status" || return 1
    say "$current: $seen captures, $distinct different pictures, all in order"
    [ "$distinct" -ge 4 ] || fails "only $distinct different pictures seen"
}

# However the window's game ends, its demo is closed with an end line that
# says how, and plays back to that end: the window closed, SIGTERM. (SIGINT cannot be
# tried here: a game started in the background of a script ignores it.)
ends() {
    local how last end
    for how in close TERM; do
        end="0 closed"
        [ "$how" = TERM ] && end="143 signal"
        game_args=(--record "$work/end-$how.demo")
        start_game "end-$how" || return 1
        game_args=()
        answer_lines "$maze_answers" || return 1
        wait_picture "end-$how-map" "$map_picture" || return 1
        if [ "$how" = close ]; then close_window; else kill -s "$how" "$game_pid"; fi
        wait_game_end || return 1
        last=$(tail -n 1 "$work/end-$how.demo")
        [[ $last == "e "*" $end" ]] || fails "$how: the demo ends with '$last', not '$end'" || return 1
        "$shot" --demo "$work/end-$how.demo" --out "$work/end-$how-replay" >"$work/end-$how-replay.log" 2>&1 ||
            fails "$how: the replay failed: $(cat "$work/end-$how-replay.log")" || return 1
    done
}

# Esc and the window's close button stop a playback at once.
play_stops() {
    local how
    for how in Escape close; do
        game_args=(--play "$window_root/tests/demo/demos/keyboard.demo")
        start_game "stop-$how" || return 1
        game_args=()
        if [ "$how" = close ]; then close_window; else keys Escape; fi
        wait_game_end 5 || return 1
        [ "$game_status" -eq 0 ] || fails "$how: status $game_status" || return 1
    done
}

# --timedemo of the joystick demo in the window: as fast as the game draws.
timedemo() {
    timeout 120 "$game" --timedemo "$window_root/tests/demo/demos/joystick.demo" >"$work/timedemo.out" \
        2>"$work/timedemo.err" </dev/null
    local status=$?
    [ "$status" -eq 0 ] || fails "status $status: $(cat "$work/timedemo.err")" || return 1
    grep 'frames per second' "$work/timedemo.out" | sed "s/^/window: $current: /"
    grep -q 'frames per second' "$work/timedemo.out" || fails "no figures" || return 1
    # Anything after the end line fails the playback, which then says no
    # figures: they would be of a demo that went wrong.
    local lines
    lines=$(wc -l <"$window_root/tests/demo/demos/keyboard.demo")
    { cat "$window_root/tests/demo/demos/keyboard.demo" && echo "k 0 -"; } >"$work/timedemo-after-end.demo"
    timeout 120 "$game" --timedemo "$work/timedemo-after-end.demo" >"$work/timedemo-after-end.out" \
        2>"$work/timedemo-after-end.err" </dev/null
    status=$?
    [ "$status" -eq 1 ] || fails "after the end: status $status" || return 1
    grep -q "line $((lines + 1)): more after the end line" "$work/timedemo-after-end.err" ||
        fails "after the end: $(cat "$work/timedemo-after-end.err")" || return 1
    ! grep -q 'frames per second' "$work/timedemo-after-end.out" ||
        fails "after the end: $(cat "$work/timedemo-after-end.out")"
}

# --- main ---

window_setup "${1:-build}" || exit 1
say "X server on $DISPLAY, work in $work"
make_references || { say "cannot make the reference pictures"; exit 1; }
shift
cases=${*:-keyboard joystick headless_in_window ends play_stops timedemo}
# shellcheck disable=SC2086
run_cases "all demo cases passed" $cases
