# shellcheck shell=bash
# What it sets is for the scripts that source it.
# shellcheck disable=SC2034
# Shared by tests/window/run.sh and bench/measure_window.sh: a private X
# server, the real game started in it with a frozen clock, keys, captures.
# Sourced by bash; every wait is for a condition, with a generous limit.

window_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
window_root=$(cd "$window_here/../.." && pwd)

# The frozen local time of every game: 12:34:56 is 45296 seconds after
# midnight, the clock irrgarten-shot is given for the same pictures.
frozen_time="2024-03-01 12:34:56"
frozen_clock=45296

# The dialogue's quick answers for the small maze, played on the keyboard
# and on the stick, as irrgarten-shot takes them: the references are
# recorded from the very answers typed into the window.
maze_answers="3,2,.5,t"
joystick_answers="3,2,.5,j"

say() { echo "window: $*"; }

# --- set-up ---

# window_setup BUILD_DIR: checks the programs, builds the helpers, starts
# the X server, which goes again when the script exits. Sets build, game,
# shot, tools, work, window_tool, joystick_shim, display_shim,
# faketime_library, xvfb_pid and DISPLAY.
window_setup() {
    build=$(cd "$1" && pwd) || return 1
    game=$build/irrgarten
    shot=$build/irrgarten-shot
    for program in "$game" "$shot"; do
        if [ ! -x "$program" ]; then
            say "missing $program: build it first"
            return 1
        fi
    done
    tools=$build/window-tools
    work=$build/${window_work_name:-window-tests}
    rm -rf "$work"
    mkdir -p "$tools" "$work"
    window_build_helpers || return 1
    faketime_library=$(window_find_faketime) || return 1
    # Before the start: a server that fails to come up is stopped too.
    trap window_cleanup EXIT
    trap "exit 130" INT TERM
    window_start_server
}

# The helpers allow no warning, as the tests' builds do not.
window_build_helpers() {
    local tool=$tools/window_tool shim
    if [ ! -x "$tool" ] || [ "$window_here/window_tool.cpp" -nt "$tool" ]; then
        # shellcheck disable=SC2046
        g++ -std=c++20 -O2 -Wall -Wextra -Werror "$window_here/window_tool.cpp" -o "$tool" \
            $(pkg-config --cflags --libs x11 libpng) || return 1
    fi
    local name
    for name in joystick_shim display_shim; do
        shim=$tools/$name.so
        if [ ! -e "$shim" ] || [ "$window_here/$name.c" -nt "$shim" ]; then
            # shellcheck disable=SC2046
            cc -shared -fPIC -O2 -Wall -Wextra -Werror "$window_here/$name.c" -o "$shim" \
                $(pkg-config --cflags sdl2) -ldl -lpthread || return 1
        fi
    done
    window_tool=$tool
    # The loader splits LD_PRELOAD at spaces and colons, which a build
    # folder's path may hold: the shims are preloaded from a folder of
    # their own whose path holds neither.
    preload_dir=$(mktemp -d /tmp/irrgarten-preload.XXXXXX) || return 1
    cp "$tools/joystick_shim.so" "$tools/display_shim.so" "$preload_dir/" || return 1
    joystick_shim=$preload_dir/joystick_shim.so
    display_shim=$preload_dir/display_shim.so
}

# Where Debian put libfaketime for this machine's architecture.
window_find_faketime() {
    local found
    found=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -n 1)
    if [ -z "$found" ]; then
        for found in /usr/lib/"$(gcc -print-multiarch 2>/dev/null)"/faketime/libfaketime.so.1 \
                     /usr/lib/faketime/libfaketime.so.1; do
            [ -e "$found" ] && break
        done
    fi
    if [ ! -e "$found" ]; then
        say "libfaketime.so.1 not found (Debian package libfaketime)" >&2
        return 1
    fi
    echo "$found"
}

window_start_server() {
    local number="" waited=0
    Xvfb -displayfd 5 -screen 0 "${window_screen:-1280x1024}x24" -nolisten tcp 5>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    while [ -z "$number" ]; do
        number=$(head -n 1 "$work/display" 2>/dev/null)
        if ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$waited" -ge 300 ]; then
            say "the X server did not start:"
            cat "$work/xvfb.log"
            return 1
        fi
        [ -z "$number" ] && sleep 0.1 && waited=$((waited + 1))
    done
    export DISPLAY=:$number
    unset WAYLAND_DISPLAY
}

window_cleanup() {
    window_stop_game
    window_manager_stop
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    [ -n "${preload_dir:-}" ] && rm -rf "$preload_dir"
    preload_dir=""
}

# --- waiting, the window manager, the window's size ---

# settle TEST...: TEST again and again until it passes, at most 10 s.
settle() {
    local tries=0
    until "$@"; do
        [ "$tries" -ge 100 ] && return 1
        sleep 0.1
        tries=$((tries + 1))
    done
}

# Fullscreen is the window manager's business, so the games that go
# fullscreen run under one, as on a desktop; window_cleanup stops it.
window_manager_start() {
    jwm -f "$window_here/jwmrc" >"$work/jwm.log" 2>&1 &
    wm_pid=$!
    settle window_manager_ready && return 0
    say "$current: the window manager did not start:"
    cat "$work/jwm.log"
    return 1
}

# Ready once it names its check window on the root window, as a window
# manager does that follows the desktop's conventions.
window_manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

window_manager_stop() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    wm_pid=""
}

# check CONDITION-TEXT COMMAND...: one assertion of a case.
check() {
    local what=$1
    shift
    "$@" && return 0
    say "$current: FAILED: $what"
    return 1
}

# fails WHAT: one more fault of a suite that counts them in failures.
fails() {
    say "$current: FAILED: $*"
    failures=$((failures + 1))
    return 1
}

window_has_size() { xdotool getwindowgeometry "$window" | grep -q "Geometry: $1"; }

# window_to_size WIDTHxHEIGHT: the game's window at that size, and no
# capture before it is.
window_to_size() {
    xdotool windowsize "$window" "${1%x*}" "${1#*x}"
    settle window_has_size "$1" || fails "the window did not take $1"
}

# record_to_the_exit: the recorder's maze game (its map and first frame)
# and a walk along the map's route to the exit; sets map_picture,
# first_frame, route and congratulation_picture.
record_to_the_exit() {
    record maze "$maze_answers" "space" || return 1
    map_picture=$(recorded_text_screen maze '^┌')
    first_frame=$(recorded_frame maze)
    check "the recorder shows a map and a first frame" test -n "$map_picture" -a -n "$first_frame" || return 1
    route=$("$window_tool" route "${map_picture%.png}.txt") || return 1
    record walk "$maze_answers" "space $route" || return 1
    # Without Esc among the keys, only the exit ends the walk.
    check "the recorded walk ($route) reaches the exit" grep -q 'the game ended$' "$work/walk.log" || return 1
    congratulation_picture=$(recorded_text_screen walk '^Gratuliere')
}

# --- one game ---

# The game's own arguments, for the next start_game.
game_args=()

# start_game NAME [VAR=VALUE ...]: starts the game in the X server with the
# frozen clock (unless FAKETIME is among the assignments), waits for its
# window and the first prompt, gives it the focus. Each game keeps its
# settings in a folder of its own (unless XDG_CONFIG_HOME is among the
# assignments), so that no game finds the window another one left. Sets
# game_pid, launcher_pid, window, startup_ms, icon_at_map (1 when the
# window had its icon when first on view); the game's output goes to
# NAME.out/.err.
start_game() {
    local name=$1
    shift
    current=$name
    rm -f "$work/$name.launch"
    # As a shell starts a program in the foreground: a background job of a
    # script would start with Ctrl+C ignored, and one of a suite run under
    # nohup with SIGHUP ignored.
    "$window_tool" launch "$work/$name.launch" -- env --default-signal=INT,QUIT,HUP TZ=UTC \
        LD_PRELOAD="$faketime_library${preload_extra:+:$preload_extra}" \
        FAKETIME="$frozen_time" FAKETIME_DONT_FAKE_MONOTONIC=1 XDG_CONFIG_HOME="$work/config-$name" \
        "$@" "$game" "${game_args[@]}" >"$work/$name.out" 2>"$work/$name.err" </dev/null &
    launcher_pid=$!
    local waited=0
    while [ ! -s "$work/$name.launch" ]; do
        if ! kill -0 "$launcher_pid" 2>/dev/null || [ "$waited" -ge 600 ]; then
            say "$name: the game showed no prompt; its error output:"
            cat "$work/$name.err"
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    local mapped lit lit_window listed candidate
    read -r game_pid mapped lit lit_window icon_at_map <"$work/$name.launch"
    if [ "$lit" -lt 0 ] && ! kill -0 "$game_pid" 2>/dev/null; then
        say "$name: the game ended before its first prompt; its error output:"
        cat "$work/$name.err"
        return 1
    fi
    if [ "$lit" -lt 0 ]; then
        say "$name: no prompt on view within a minute"
        window_dump_stacks "$name"
        return 1
    fi
    startup_ms=$lit
    listed=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null)
    window=$(echo "$listed" | head -n 1)
    # Wine makes and drops windows of its own at the start, and xdotool
    # gives up on one gone while it looks: the one that lit the prompt serves.
    [ -z "$window" ] && [ $((lit_window)) -ne 0 ] && window=$((lit_window)) listed=$window
    for candidate in $listed; do  # the one that shows the prompt, if several
        [ "$candidate" -eq $((lit_window)) ] && window=$candidate
    done
    if [ -z "$window" ]; then
        say "$name: xdotool finds no window of process $game_pid"
        return 1
    fi
    timeout 30 xdotool windowfocus --sync "$window" || {
        say "$name: the window does not take the focus"
        return 1
    }
}

# start_stick_game NAME [VAR=VALUE ...]: start_game (with the assignments)
# with the stick of joystick_shim.c plugged in, its FIFO open on descriptor
# 7 (the caller closes it), and the clock running from the frozen moment
# on, since the steering scales every move by the time a frame takes.
start_stick_game() {
    local name=$1 fifo=$work/stick.fifo started
    shift
    rm -f "$fifo" && mkfifo "$fifo" || return 1
    exec 7<>"$fifo"
    preload_extra=$joystick_shim
    start_game "$name" "$@" WINDOW_TEST_JOYSTICK_FIFO="$fifo" FAKETIME="@$frozen_time"
    started=$?
    preload_extra=""
    return "$started"
}

# stick_sweep NAME REFERENCE: on the calibration screen (NAME.png), the
# stick to each extreme in turn, each until the cross has moved
# (NAME-right, -left, -up, -down), then back to rest, halfway between the
# extremes, where the cross is home again (NAME-rest shows REFERENCE). The
# stick glides, as a hand moves it, so that no reading wraps unseen.
stick_sweep() {
    local name=$1 reference=$2
    stick axis 0 32767 300
    wait_change "$name-right" "$work/$name.png" 50 || return 1
    stick axis 0 -32768 600
    wait_change "$name-left" "$work/$name-right.png" 50 || return 1
    stick axis 1 -32768 300
    wait_change "$name-up" "$work/$name-left.png" 50 || return 1
    stick axis 1 32767 600
    wait_change "$name-down" "$work/$name-up.png" 50 || return 1
    stick axis 0 0 300
    stick axis 1 0 300
    wait_picture "$name-rest" "$reference"
}

# Where a stuck game stands, for the log: its threads' stacks.
window_dump_stacks() {
    command -v gdb >/dev/null || return 0
    timeout 60 gdb -p "$game_pid" -batch -ex 'thread apply all bt' >"$work/$1.stacks" 2>&1
    say "  the game's threads are in $work/$1.stacks"
}

# wait_game_end [SECONDS]: waits for the game to end; sets game_status.
wait_game_end() {
    local limit=$((${1:-30} * 10)) waited=0
    while kill -0 "$launcher_pid" 2>/dev/null; do
        if [ "$waited" -ge "$limit" ]; then
            say "$current: the game did not end; last picture in $work/$current-hung.png"
            capture "$current-hung" 2>/dev/null
            window_dump_stacks "$current"
            window_stop_game
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$launcher_pid"
    game_status=$?
    launcher_pid=""
}

# The hint the window's title gives while the last screen stays.
last_screen_title="Irrgarten - a key or a click ends"

# stays_on_last_screen NAME REFERENCE.png: the game has ended on a screen
# to read, and its window stays on it, the hint in its title, the game's
# process still there and nothing echoed yet.
stays_on_last_screen() {
    wait_picture "$1" "$2" || return 1
    local title
    title=$(xdotool getwindowname "$window")
    [ "$title" = "$last_screen_title" ] || { say "$current: the window's title is '$title'"; return 1; }
    # A moment more: the window is not on its way out.
    sleep 0.5
    kill -0 "$game_pid" 2>/dev/null || { say "$current: the game went without waiting"; return 1; }
    wait_picture "$1-still" "$2"
}

# leave_last_screen: once the window stays on the last screen (its title
# says so), a key ends the wait. A key sooner would count for nothing.
leave_last_screen() {
    local tries=0
    until [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$last_screen_title" ]; do
        [ "$tries" -ge 100 ] && { say "$current: the window does not stay on the last screen"; return 1; }
        sleep 0.1
        tries=$((tries + 1))
    done
    keys space
}

# click: a click of the first mouse button inside the window.
click() { xdotool mousemove --window "$window" 20 20 click 1; }

# run_case FUNCTION: one case of a suite, counted in failures and named
# in failed_cases when it fails, or when a check of it failed (case_failed)
# though it went on; its game is stopped then.
run_case() {
    local started=$SECONDS
    current=$1
    case_failed=0
    # Each case starts with no stick nudged: one that failed in the middle
    # of a nudged wait leaves its nudge behind.
    nudge=""
    if "$1" && [ "$case_failed" -eq 0 ]; then
        say "$1: passed ($((SECONDS - started)) s)"
    else
        failures=$((failures + 1))
        failed_cases="$failed_cases $1"
        window_stop_game
    fi
}

# run_cases LAST-LINE CASE...: each case in turn; the suite fails naming
# those that failed, or says its last line.
run_cases() {
    local passed=$1 case
    shift
    for case in "$@"; do
        run_case "$case"
    done
    if [ "$failures" -gt 0 ]; then
        say "$failures failed:$failed_cases (captures and output in $work)"
        exit 1
    fi
    say "$passed"
}

# to_the_walk: quick answers, the map ($map_picture), the first frame
# ($first_frame), as the suite's references have them.
# shellcheck disable=SC2154
to_the_walk() {
    answer_lines "$maze_answers" || return 1
    wait_picture "$current-map" "$map_picture" || return 1
    keys space
    wait_picture "$current-frame" "$first_frame"
}

window_stop_game() {
    if [ -n "${launcher_pid:-}" ]; then
        [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
        wait "$launcher_pid" 2>/dev/null
    fi
    launcher_pid=""
    game_pid=""
}

# --- input ---

# keys NAME...: X key names (Up, Escape, e, ctrl+Left ...), one after another.
keys() { xdotool key --delay 40 "$@"; }

# line TEXT: types a line of the dialogue and Enter.
line() {
    [ -n "$1" ] && xdotool type --delay 40 -- "$1"
    xdotool key Return
}

# answer_lines ANSWERS: irrgarten-shot's comma-separated answers, each
# typed as a line.
answer_lines() {
    local answers answer
    IFS=, read -r -a answers <<<"$1"
    for answer in "${answers[@]}"; do
        line "$answer" || return 1
    done
}

# shot_keys_to_x "e right up": irrgarten-shot's key names as X key names.
shot_keys_to_x() {
    local word out=""
    for word in $1; do
        case $word in
            up) word=Up ;; down) word=Down ;; left) word=Left ;; right) word=Right ;;
            esc) word=Escape ;; enter) word=Return ;; space) word=space ;;
        esac
        out="$out $word"
    done
    echo "$out"
}

# The stick of tests/window/joystick_shim.c, through the FIFO open on
# descriptor 7.
stick() { echo "$*" >&7; }
# SDL reports a virtual stick's state as it stands at each update, so a
# press is held for a moment to be seen; the waits repeat it as needed.
press() { stick button "$1" 1; sleep 0.1; stick button "$1" 0; }
press_a() { press 0; }
press_b() { press 1; }

# close_window: the close button, as a window manager reports it.
close_window() { "$window_tool" close "$window"; }

# --- pictures ---

# capture NAME: the window as NAME.png.
capture() {
    xwd -silent -id "$window" -out "$work/$1.xwd" &&
        convert "xwd:$work/$1.xwd" "png:$work/$1.png" && rm -f "$work/$1.xwd"
}

# follow_recorded NAME DIR AREA: captures the window as NAME.png while the
# game runs; each picture it settles on must be one of DIR's, in order
# (irrgarten-shot's numbering, AREA as window_tool area prints it). A
# capture may catch the window between two of a frame's updates, most
# often under Wine, whose window takes a frame's changed areas one after
# the other. A capture that shows none of the pictures is taken again, and
# the case fails when the same wrong picture stays for two captures
# running, or when ten running show none of them. Sets seen, distinct and
# last.
follow_recorded() {
    local name=$1 dir=$2 area=$3 from=1 found tries
    seen=0 distinct=0 last=0
    while kill -0 "$game_pid" 2>/dev/null; do
        capture "$name" 2>/dev/null || break
        kill -0 "$game_pid" 2>/dev/null || break  # the window may be gone before the capture
        # The cleared graphics screen, shown for a moment before the first
        # frame is painted, is no picture of the recorder's.
        "$window_tool" colour-share "$work/$name.png" 000000 99.9 >/dev/null && continue
        tries=0
        until found=$("$window_tool" find "$work/$name.png" "$dir" "$from" "$area"); do
            cp "$work/$name.png" "$work/$name-mismatch.png"
            capture "$name" 2>/dev/null && kill -0 "$game_pid" 2>/dev/null || return 0
            tries=$((tries + 1))
            if "$window_tool" same "$work/$name.png" "$work/$name-mismatch.png" >/dev/null || [ "$tries" -ge 10 ]; then
                say "$current: FAILED: the window shows none of the recorder's pictures from $from on ($name-mismatch.png)"
                return 1
            fi
        done
        [ "$tries" -gt 0 ] && say "$current: a capture between two pictures, taken again ($name-mismatch.png)"
        seen=$((seen + 1))
        [ "$found" -ne "$last" ] && distinct=$((distinct + 1))
        from=$found
        last=$found
    done
    return 0
}

# Before each capture of the waits below: a command that nudges the game
# (a button press that may come too early to count), or nothing.
nudge=""

# wait_picture NAME REFERENCE.png [IGNORE]: captures until the window shows
# the reference (4:3, centred, the colours at the centres of its pixels).
wait_picture() {
    local ignore=${3:-}
    wait_until "$1" "picture $2" "$window_tool" compare "$work/$1.png" "$2" ${ignore:+--ignore "$ignore"}
}

# wait_change NAME BEFORE.png [MIN_PIXELS]: captures until the picture
# differs from BEFORE.
wait_change() {
    wait_until "$1" "picture changed from $2" "$window_tool" differ "$work/$1.png" "$2" ${3:+"$3"}
}

# wait_colour NAME RRGGBB MIN_PERCENT: captures until that much of the
# window has the colour.
wait_colour() {
    wait_until "$1" "$3 % of colour $2" "$window_tool" colour-share "$work/$1.png" "$2" "$3"
}

wait_until() {  # wait_until NAME WHAT TEST...: captures NAME until TEST passes
    local name=$1 what=$2 tries=0 verdict
    shift 2
    while :; do
        [ -n "$nudge" ] && $nudge
        capture "$name" || return 1
        verdict=$("$@") && return 0
        if [ "$tries" -ge 150 ]; then
            say "$current: no $what; last: $verdict (capture in $work/$name.png)"
            return 1
        fi
        sleep 0.2
        tries=$((tries + 1))
    done
}

# --- what the recorder shows for the same game ---

# record NAME ANSWERS KEYS: irrgarten-shot with the frozen clock into NAME/.
record() {
    "$shot" --clock "$frozen_clock" --answers "$2" --keys "$3" --out "$work/$1" >"$work/$1.log" 2>&1 || {
        say "irrgarten-shot failed:"
        cat "$work/$1.log"
        return 1
    }
}

# The last recorded screen whose text contains PATTERN (a grep pattern),
# as the .png path; "" when none.
recorded_text_screen() {
    local text
    text=$(grep -l -- "$2" "$work/$1"/*.txt 2>/dev/null | sort | tail -n 1)
    [ -n "$text" ] && echo "${text%.txt}.png"
}

# The last recorded graphics frame (a screen without a .txt).
recorded_frame() {
    local pictures=("$work/$1"/*.png) i
    for ((i = ${#pictures[@]} - 1; i >= 0; i--)); do
        [ -e "${pictures[i]%.png}.txt" ] || { echo "${pictures[i]}"; return 0; }
    done
}

# --- the process ---

# cpu_ticks PID: user + system time so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# idle_percent PID SECONDS: share of one core used over SECONDS.
idle_percent() {
    local before after hz
    hz=$(getconf CLK_TCK)
    before=$(cpu_ticks "$1") || return 1
    sleep "$2"
    after=$(cpu_ticks "$1") || return 1
    awk -v t=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

# resident_peak_kb PID: VmHWM.
resident_peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
