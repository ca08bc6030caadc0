# shellcheck shell=bash
# It sets and reads what lib.sh and run.sh read and set.
# shellcheck disable=SC2034,SC2154
# The outside world failing under the real game: signals in every phase,
# the display going away, thousands of keys at once, and the window closed
# in the phases the other cases leave out. Sourced by run.sh.

# The maze of the key burst: big enough that ten thousand random keys
# neither leave it nor come back to the entrance.
burst_answers="20,15,.5,t"
burst_keys=10000
burst_seed=1

# --- the phases ---

# The stop screen after Ctrl+C in the dialogue and the calibration screen,
# as the recorder shows them; recorded once, for every case that needs them.
fault_references() {
    [ -n "${stop_picture:-}" ] && return 0
    record stop "3,"$'\x03'",.5,t" "" || return 1
    stop_picture=$(recorded_text_screen stop '^\*Break\*$')
    record stick-calibration "$joystick_answers" "space" || return 1
    stick_calibration_picture=$(recorded_frame stick-calibration)
    check "the recorder shows the stop screen and the calibration" \
        test -n "$stop_picture" -a -n "$stick_calibration_picture"
}

# start_in_phase NAME PHASE: a fresh game NAME, brought to PHASE with its
# picture on view. PHASE: dialogue, map, walk, calibration, steering, or
# end (the stop screen after Ctrl+C, waiting for a key). The stick phases
# leave descriptor 7 open on the stick's FIFO; finish_phase closes it.
start_in_phase() {
    local name=$1 phase=$2
    fault_references || return 1
    case $phase in
        calibration | steering) start_stick_game "$name" || return 1 ;;
        *) start_game "$name" || return 1 ;;
    esac
    case $phase in
        dialogue) ;;
        map)
            answer_lines "$maze_answers" || return 1
            wait_picture "$name-map" "$map_picture"
            ;;
        walk) to_the_walk ;;
        end)
            line 3
            keys ctrl+c
            wait_picture "$name-stop" "$stop_picture"
            ;;
        calibration | steering)
            answer_lines "$joystick_answers" || return 1
            nudge=press_a
            wait_picture "$name-calibration" "$stick_calibration_picture" || return 1
            nudge=""
            [ "$phase" = calibration ] && return 0
            nudge=press_b
            wait_colour "$name-walk" 5555ff 10  # the sky of the view
            local seen=$?
            nudge=""
            return "$seen"
            ;;
    esac
}

finish_phase() { exec 7>&-; }

# The text a phase leaves in the terminal at its end: the recorded screen's
# characters, or nothing for a graphics screen.
phase_text() {
    case $1 in
        dialogue) cat "$work/dialogue/001.txt" ;;
        map) cat "${map_picture%.png}.txt" ;;
        end) cat "${stop_picture%.png}.txt" ;;
    esac
}

same_text() {  # same_text A B: the same lines, blank ones aside
    diff <(grep -v '^$' "$1") <(grep -v '^$' "$2") >/dev/null
}

milliseconds() { echo $(($(date +%s%N) / 1000000)); }

# --- signals ---

# Every phase, and each signal in two of them.
signal_cases="dialogue INT
map HUP
walk TERM
calibration HUP
steering INT
end TERM"

signals() {
    local phase signal
    while read -r phase signal; do
        one_signal "$phase" "$signal"
        local result=$?
        finish_phase
        [ "$result" -eq 0 ] || return 1
    done <<<"$signal_cases"
}

one_signal() {  # one_signal PHASE SIGNAL
    local name="signal-$1-$2" number started
    start_in_phase "$name" "$1" || return 1
    number=$(kill -l "$2")
    started=$(milliseconds)
    kill -s "$2" "$game_pid"
    wait_game_end 2 || return 1
    say "$current: SIG$2 in the $1: ended after $(($(milliseconds) - started)) ms, status $game_status"
    check "status 128 + $number (was $game_status)" test "$game_status" -eq $((128 + number)) || return 1
    # Also not the signal thread's last resort, which speaks up.
    check "nothing on standard error" test ! -s "$work/$name.err" || return 1
    check "the window closed" bash -c "! xwininfo -id '$window' >/dev/null 2>&1" || return 1
    phase_text "$1" >"$work/$name.expected"
    check "the last text screen echoed, as at a normal end" same_text "$work/$name.expected" "$work/$name.out"
}

# A display server that no longer answers holds the main thread in its
# next picture; a signal still ends the game, from the signal thread once
# its grace time is out, and says so.
stuck_display() {
    with_own_server one_stuck_display
    local result=$?
    finish_phase
    return "$result"
}

one_stuck_display() {
    local name=signal-stuck-display started waited=0
    start_in_phase "$name" steering || return 1
    # Turning, so that every frame has a new picture to send.
    stick axis 0 20000 100
    wait_change "$name-turning" "$work/$name-walk.png" || return 1
    kill -STOP "$xvfb_pid"
    started=$(milliseconds)
    kill -s TERM "$game_pid"
    # Not wait_game_end: its capture of a hung game would hang as well.
    while kill -0 "$launcher_pid" 2>/dev/null && [ "$waited" -lt 50 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -CONT "$xvfb_pid"
    wait_game_end 2 || return 1
    say "$current: SIGTERM with the X server stopped: ended after $(($(milliseconds) - started)) ms," \
        "status $game_status, said: $(head -n 1 "$work/$name.err")"
    check "status 128 + 15 (was $game_status)" test "$game_status" -eq 143 || return 1
    check "the signal thread's word on standard error" grep -q 'did not answer' "$work/$name.err"
}

# --- the display going away ---

display_cases="walk TERM
calibration KILL
dialogue KILL"

display_gone() {
    local phase how
    while read -r phase how; do
        with_own_server one_display_gone "$phase" "$how"
        local result=$?
        finish_phase
        [ "$result" -eq 0 ] || return 1
    done <<<"$display_cases"
}

# with_own_server COMMAND...: runs the command against an X server of its
# own, which is gone afterwards; the shared one is in use again.
with_own_server() {
    local shared_pid=$xvfb_pid shared_display=$DISPLAY result
    window_start_server || return 1
    # Out of the job table: the shell would report a server it saw killed.
    disown "$xvfb_pid"
    "$@"
    result=$?
    kill "$xvfb_pid" 2>/dev/null
    while kill -0 "$xvfb_pid" 2>/dev/null; do sleep 0.05; done
    xvfb_pid=$shared_pid
    export DISPLAY=$shared_display
    return "$result"
}

one_display_gone() {  # one_display_gone PHASE SIGNAL-TO-THE-SERVER
    local name="display-gone-$1" started
    start_in_phase "$name" "$1" || return 1
    started=$(milliseconds)
    kill -s "$2" "$xvfb_pid"
    wait_game_end 1 || return 1
    say "$current: X server ended (SIG$2) in the $1: the game ended after $(($(milliseconds) - started)) ms," \
        "status $game_status, said: $(head -n 1 "$work/$name.err")"
    check "status 1 (was $game_status)" test "$game_status" -eq 1 || return 1
    check "one line on standard error" test "$(wc -l <"$work/$name.err")" -eq 1 || return 1
    check "the game's own words about the display" grep -q '^irrgarten: .*display' "$work/$name.err"
}

# The display gone after the window was resized: the new size is saved
# all the same, and the game's one line is all that is said, whichever of
# the game's threads finds the display gone. Each: the phase, the signal
# to the server, the size.
# A signal to the game just after the server went: whichever of the two
# the game finds first ends it, and the size is saved either way.
display_save_cases="map KILL 800 600
walk TERM 900 700
calibration KILL 700 560
map KILL 820 610 TERM
walk KILL 880 660 TERM"

display_gone_saves() {
    local phase how width height after
    while read -r phase how width height after; do
        with_own_server one_display_gone_saves "$phase" "$how" "$width" "$height" "$after"
        local result=$?
        finish_phase
        [ "$result" -eq 0 ] || return 1
    done <<<"$display_save_cases"
}

one_display_gone_saves() {  # one_display_gone_saves PHASE SIGNAL WIDTH HEIGHT [SIGNAL-TO-THE-GAME]
    local name="display-saves-$1${5:+-$5}" picture
    case $1 in
        map) picture=$map_picture ;;
        walk) picture=$first_frame ;;
        calibration) picture=$stick_calibration_picture ;;
    esac
    rm -rf "$work/config-$name"
    start_in_phase "$name" "$1" || return 1
    xdotool windowsize "$window" "$3" "$4"
    settle has_size "${3}x$4" || return 1
    # Drawn at the new size: the game has taken the resize in.
    wait_picture "$name-resized" "$picture" || return 1
    kill -s "$2" "$xvfb_pid"
    [ -n "$5" ] && kill -s "$5" "$game_pid"
    wait_game_end 4 || return 1
    local file=$work/config-$name/irrgarten/irrgarten.conf
    say "$current: the display gone in the $1 (SIG$2) after a resize: status $game_status," \
        "said: $(head -n 1 "$work/$name.err"), saved: $(grep -v '^#' "$file" 2>/dev/null | tr '\n' ' ')"
    if [ -n "$5" ]; then
        # Whichever the game finds first ends it.
        check "status 1 or 128 + the signal (was $game_status)" \
            test "$game_status" -eq 1 -o "$game_status" -eq $((128 + $(kill -l "$5"))) || return 1
        check "at most one line on standard error" test "$(wc -l <"$work/$name.err")" -le 1 || return 1
        check "nothing but the game's own words" bash -c "! grep -qv '^irrgarten: ' '$work/$name.err'" || return 1
    else
        check "status 1 (was $game_status)" test "$game_status" -eq 1 || return 1
        check "one line on standard error" test "$(wc -l <"$work/$name.err")" -eq 1 || return 1
        check "the game's own words about the display" grep -q '^irrgarten: the display .* has gone away' \
            "$work/$name.err" || return 1
    fi
    check "the new size saved" test "$(grep -cx "width = $3\|height = $4" "$file" 2>/dev/null)" -eq 2
}

# --- the window closed ---

close_in_the_other_phases() {
    local phase
    for phase in calibration steering end; do
        start_in_phase "close-$phase" "$phase" && close_window && wait_game_end 2 &&
            check "status 0 (was $game_status)" test "$game_status" -eq 0
        local result=$?
        finish_phase
        [ "$result" -eq 0 ] || return 1
    done
    check "the stop screen left in the terminal" grep -q '^\*Break\*$' "$work/close-end.out"
}

# --- a wake-up after the window's end ---

# SDL wakes the main thread's wait with an event sent to the window on a
# connection of its own, and the server may take the window away before
# that event: it refuses it then. The display here sends one such late
# wake-up at every window's end. Closed in the dialogue and on the last
# screen, the game still ends with status 0 and says nothing.
late_wakeup() {
    preload_extra=$display_shim
    export WINDOW_TEST_LATE_WAKEUP=1
    one_late_wakeup
    local result=$?
    unset WINDOW_TEST_LATE_WAKEUP
    preload_extra=""
    return "$result"
}

one_late_wakeup() {
    start_game late-wakeup-dialogue || return 1
    xdotool type -- 12
    close_window
    ends_with_status_0 || return 1
    check "nothing on standard error" test ! -s "$work/late-wakeup-dialogue.err" || return 1
    one_last_screen exit close 0
}

# --- ten thousand keys at once ---

# The display reports a fast refresh here, so that the keys' frames come
# as fast as the game can draw them; it counts every frame sent to it.
key_burst() {
    local all=$work/burst-all.keys reference=$work/burst-reference.png frames=$work/burst.frames
    "$window_tool" keys "$burst_keys" "$burst_seed" >"$work/burst.keys" || return 1
    { printf 'space '; cat "$work/burst.keys"; } >"$all"
    local report verdict changing
    report=$("$build/window_last_screen" "$frozen_clock" "$burst_answers" "$all" "$reference") || return 1
    verdict=$(echo "$report" | head -n 1)
    check "the recorded walk is still on after the last key ($verdict)" \
        test "$verdict" = "the game was waiting for more keys" || return 1
    changing=$(echo "$report" | sed -n 's/.*, \([0-9]*\) changed the picture$/\1/p')
    record burst "$burst_answers" "space" || return 1
    local map frame
    map=$(recorded_text_screen burst '^┌')
    frame=$(recorded_frame burst)

    preload_extra=$display_shim
    start_game key_burst WINDOW_TEST_REFRESH_HZ=4000 WINDOW_TEST_FRAMES="$frames"
    local started=$?
    preload_extra=""
    [ "$started" -eq 0 ] || return 1
    answer_lines "$burst_answers" || return 1
    wait_picture burst-map "$map" || return 1
    keys space
    wait_picture burst-first "$frame" || return 1
    # A small window costs the least per frame.
    xdotool windowsize "$window" 320 240
    wait_picture burst-small "$frame" || return 1

    local before typing shown
    before=$(frames_shown "$frames")
    typing=$(milliseconds)
    # The game stands still while the keys are typed, so that they all wait
    # for it at once when it goes on.
    kill -STOP "$game_pid"
    # shellcheck disable=SC2046
    xdotool key --delay 0 $(cat "$work/burst.keys")
    say "$current: $burst_keys keys typed in $(($(milliseconds) - typing)) ms"
    kill -CONT "$game_pid"
    wait_frames_settle "$frames" || return 1
    shown=$(($(frames_shown "$frames") - before))
    say "$current: $shown frames sent to the display ($changing of the keys' frames change the picture)," \
        "the last $(($(milliseconds) - typing)) ms after the first key"
    # One frame for each key: every frame that changes the picture reaches
    # the display (none is merged into the next), and no key makes two. A
    # frame just like the one before need not be sent.
    check "every changed frame shown ($shown of $changing)" test "$shown" -ge "$changing" || return 1
    check "no more frames than keys ($shown)" test "$shown" -le "$burst_keys" || return 1
    wait_picture burst-last "$reference" || return 1
    close_window
    ends_with_status_0
}

frames_shown() {  # frames_shown FILE: the display shim's count
    local count=0
    [ -s "$1" ] && read -r count <"$1"
    echo $((10#$count))
}

# Until no frame has come for two seconds.
wait_frames_settle() {
    local last=-1 now quiet=0
    while [ "$quiet" -lt 10 ]; do
        now=$(frames_shown "$1")
        if [ "$now" -eq "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
        last=$now
        kill -0 "$game_pid" 2>/dev/null || { say "$current: the game ended during the burst"; return 1; }
        sleep 0.2
    done
}

# --- closed and broken standard streams ---

# Standard error closed by the one who started us would go to the X
# connection, opened next: a warning at the start, written into the X
# protocol, would leave the game waiting for ever without a window. Each:
# a name, the game's arguments, and whether its settings file is damaged.
closed_error_cases="too-big|--scale 9|no
damaged-settings||yes"

closed_streams() {
    local name args damaged
    while IFS='|' read -r name args damaged; do
        # shellcheck disable=SC2206
        game_args=($args)
        one_closed_error "closed-error-$name" "$damaged"
        local result=$?
        game_args=()
        [ "$result" -eq 0 ] || return 1
    done <<<"$closed_error_cases"
}

one_closed_error() {  # one_closed_error NAME DAMAGED
    local name=$1
    if [ "$2" = yes ]; then
        mkdir -p "$work/config-$name/irrgarten"
        echo garbage >"$work/config-$name/irrgarten/irrgarten.conf"
    fi
    # Without the frozen clock, whose library would take the descriptor
    # first; the first prompt is the same at any time.
    start_game "$name" sh -c 'unset LD_PRELOAD; exec "$@" 2>&-' closer || return 1
    close_window
    ends_with_status_0
}

# A reader of standard output that has gone (| true, | head) leaves the
# game's status as it was: the echo and the figures at the end fail
# quietly. Each: how the demo is played, and the demo.
broken_pipe_cases="--play keyboard
--timedemo joystick"

broken_pipe() {
    local how demo status
    while read -r how demo; do
        status=$(
            timeout 120 "$game" "$how" "$window_root/tests/demo/demos/$demo.demo" 2>"$work/broken-pipe-$demo.err" \
                </dev/null | true
            echo "${PIPESTATUS[0]}"
        )
        say "$current: $how $demo | true: status $status"
        check "$how $demo | true: status 0 (was $status)" test "$status" -eq 0 || return 1
        check "$how $demo | true: nothing on standard error" test ! -s "$work/broken-pipe-$demo.err" || return 1
    done <<<"$broken_pipe_cases"
}

# A reader that takes nothing (its pipe full already) holds neither the
# window nor the game at the end: the window goes before the echo (and a
# timed playback's figures), which gives up, and the game ends with its own
# status while the reader stays.
full_output() {
    local how
    for how in --play --timedemo; do
        full_output_of "$how" || return 1
    done
}

full_output_of() {
    local how=$1 status_file=$work/full-output.status reader waited=0
    rm -f "$status_file"
    # The reader reads nothing, on purpose.
    # shellcheck disable=SC2216
    {
        head -c 65536 /dev/zero
        timeout 120 "$game" "$how" "$window_root/tests/demo/demos/keyboard.demo" 2>"$work/full-output.err" </dev/null
        echo $? >"$status_file"
    } | sleep 120 &
    reader=$!
    while [ ! -s "$status_file" ] && [ "$waited" -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    local status
    status=$(cat "$status_file" 2>/dev/null)
    kill "$reader" 2>/dev/null
    wait "$reader" 2>/dev/null
    say "$current: $how behind a full pipe: status ${status:-none}"
    check "$how: the game ended behind a full pipe, with status 0 (was ${status:-none})" test "${status:-1}" -eq 0 ||
        return 1
    check "$how: nothing on standard error" test ! -s "$work/full-output.err"
}
