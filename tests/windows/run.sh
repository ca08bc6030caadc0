#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# The Windows programs of the zip, run under Wine in a private X server,
# played with real key presses as the Linux window tests play the Linux
# game: every picture the Wine window shows is compared with what the
# Linux irrgarten-shot records for the same frozen clock and keys, and
# irrgarten-shot.exe writes the Linux one's files byte for byte.
#   tests/windows/run.sh ZIP LINUX_BUILD_DIR [CASE ...]
# The clock is frozen as for the Linux game: libfaketime in the Wine
# processes, whose Windows clock is the Linux one.
set -u
# shellcheck source=../window/lib.sh
. "$(dirname "$0")/../window/lib.sh"
# shellcheck source=../window/settings_cases.sh
. "$(dirname "$0")/../window/settings_cases.sh"

zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
window_work_name=windows-tests
failures=0
failed_cases=""

# --- Wine ---

wine_setup() {
    wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
    wineserver=$(command -v wineserver64 || command -v wineserver || echo /usr/lib/wine/wineserver64)
    if [ ! -x "$wine" ]; then
        say "wine64 is missing (Debian packages wine64 and wine)"
        return 1
    fi
    # A prefix of the tests' own beside the build, kept between runs: the
    # first start makes it, which takes a while.
    export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
    mkdir -p "$work/zip"
    (cd "$work/zip" && unzip -q "$zip") || return 1
    exe_dir=$(dirname "$(find "$work/zip" -name irrgarten.exe | head -n 1)")
    check "the zip holds both programs and SDL2.dll" \
        test -f "$exe_dir/irrgarten.exe" -a -f "$exe_dir/irrgarten-shot.exe" -a -f "$exe_dir/SDL2.dll" || return 1
    game=$wine
    game_args=("$exe_dir/irrgarten.exe")
    appdata=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming
    settings_file=$appdata/Irrgarten/irrgarten.conf
    if [ ! -d "$WINEPREFIX/drive_c" ]; then
        say "making the Wine prefix $WINEPREFIX"
        # It says it lacks the 32-bit half, which the 64-bit programs never need.
        "$wine" wineboot --init >"$work/wineboot.log" 2>&1
        [ -d "$WINEPREFIX/drive_c" ] || { cat "$work/wineboot.log"; return 1; }
        "$wineserver" -w
    fi
    # One server for all the games, up before the first one and its clock
    # (one that still runs serves as well).
    "$wineserver" -p 30 2>/dev/null || true
}

wine_cleanup() {
    [ -n "${wineserver:-}" ] && "$wineserver" -k 2>/dev/null
    window_cleanup
}

# A fresh start for each game: no settings another one left.
fresh_game() {
    rm -rf "$appdata/Irrgarten"
    start_game "$@"
}

# windows_path FILE: the Windows name of a Linux file, as Wine sees it.
windows_path() { echo "Z:${1//\//\\}"; }

# --- the references ---

dialogue_answers="0,abc,3,40000"
dialogue_keys="2 5 enter 2 enter 1 . 5 enter 0 , 5 enter . 5 enter J T enter t"

# cursor_cell TEXT: the cell of the blinking line-input cursor behind the
# last line of a recorded text screen, which the recorder draws without
# it, as X0,Y0,X1,Y1 for the comparisons to leave out.
cursor_cell() {
    local row length
    row=$(awk 'NF { last = NR } END { print last }' "$1")
    length=$(awk -v r="$row" 'NR == r { print length($0) }' "$1")
    echo "$((length * 9)),$(((row - 1) * 16)),$((length * 9 + 8)),$((row * 16 - 1))"
}

make_references() {
    current=references
    record dialogue "$dialogue_answers" "$dialogue_keys" || return 1
    dialogue_picture=$(recorded_text_screen dialogue 'Breite n')
    dialogue_cursor=$(cursor_cell "${dialogue_picture%.png}.txt")
    record_to_the_exit || return 1
    prompt_picture=$work/maze/001.png
    prompt_cursor=$(cursor_cell "$work/maze/001.txt")
    check "the recorder shows the congratulation" test -n "$congratulation_picture"
}

# --- the cases ---

# The game is a windowed program, which opens no console window when
# double-clicked; the recorder a console one. Both carry the icon and the
# game's version, as Explorer shows them.
programs() {
    local program subsystem version
    version=$(sed -n 's/^project(irrgarten VERSION \([0-9.]*\).*/\1/p' "$window_root/CMakeLists.txt")
    for program in irrgarten:2 irrgarten-shot:3; do
        subsystem=$(x86_64-w64-mingw32-objdump -p "$exe_dir/${program%:*}.exe" | awk '$1 == "Subsystem" { print $2 + 0 }')
        check "${program%:*}.exe: subsystem ${program#*:} (was $subsystem)" test "$subsystem" = "${program#*:}" ||
            return 1
        # The icon holds a PNG picture of each of its 7 sizes.
        check "${program%:*}.exe: the icon's 7 pictures" test \
            "$(LC_ALL=C grep -obUa IHDR "$exe_dir/${program%:*}.exe" | wc -l)" -ge 7 || return 1
        check "${program%:*}.exe: version $version" bash -c \
            "strings -el '$exe_dir/${program%:*}.exe' | grep -A1 -x ProductVersion | grep -qx '$version'" || return 1
    done
}

# Each program imports Windows' own DLLs and SDL2.dll, nothing else: the C
# and C++ runtimes are linked in, so the zip's three files are all a
# player needs.
imports() {
    local program dlls odd
    for program in irrgarten irrgarten-shot; do
        dlls=$(x86_64-w64-mingw32-objdump -p "$exe_dir/$program.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u)
        say "$current: $program.exe imports $(echo "$dlls" | tr '\n' ' ')"
        odd=$(echo "$dlls" | grep -viE '^(kernel32|user32|gdi32|shell32|advapi32|ole32|oleaut32|imm32|winmm|version|setupapi|msvcrt)\.dll$|^SDL2\.dll$')
        check "$program.exe imports no other DLL (found: $odd)" test -z "$odd" || return 1
    done
    check "irrgarten-shot.exe needs no SDL2.dll" bash -c "! x86_64-w64-mingw32-objdump -p '$exe_dir/irrgarten-shot.exe' | grep -q SDL2"
}

# irrgarten-shot.exe writes the very files of the Linux one: the dialogue
# with wrong answers, the walk to the exit, a joystick game steered by a
# stick script (calibration, a sweep, the walk), and the committed
# joystick demo played back.
stick_steps="127,127*130 127,127,a*3 127,127*40 191,191*40 255,255*40 191,191*40 127,127*40 63,63*40 0,0*40
             63,63*40 127,127*40 127,127,b*5 127,127*40 127,63*40 127,0*40 +1 127,0*40 +1 255,0*40"

shot_files() {
    shot_alike dialogue --clock "$frozen_clock" --answers "$dialogue_answers" --keys "$dialogue_keys" &&
        shot_alike walk --clock "$frozen_clock" --answers "$maze_answers" --keys "space $route" &&
        shot_alike stick --clock "$frozen_clock" --answers 5,4,.5,J --stick "$(echo $stick_steps)" &&
        shot_alike demo --demo "$(windows_path "$window_root/tests/demo/demos/joystick.demo")"
}

# shot_alike NAME ARGUMENTS...: both recorders with the arguments into
# NAME-linux/ and NAME-exe/, which must hold the same files, byte for byte.
# A Windows path among the arguments is a Linux one for the Linux program.
shot_alike() {
    local name=$1 word linux_words=()
    shift
    for word in "$@"; do
        [[ $word == Z:\\* ]] && word=${word#Z:} && word=${word//\\//}
        linux_words+=("$word")
    done
    "$shot" "${linux_words[@]}" --out "$work/$name-linux" >"$work/$name-linux.log" 2>&1 ||
        { say "$current: irrgarten-shot $name failed: $(cat "$work/$name-linux.log")"; return 1; }
    "$wine" "$exe_dir/irrgarten-shot.exe" "$@" --out "$(windows_path "$work/$name-exe")" >"$work/$name-exe.log" 2>&1 \
        </dev/null || { say "$current: irrgarten-shot.exe $name failed: $(cat "$work/$name-exe.log")"; return 1; }
    check "irrgarten-shot.exe's $name files equal the Linux ones" diff -r "$work/$name-linux" "$work/$name-exe" &&
        say "$current: $name: $(find "$work/$name-linux" -type f | wc -l) files alike"
}

answer_dialogue() {  # the dialogue with wrong answers, all but the last Enter
    local answer
    for answer in 0 abc 3 40000 25 2 1.5 0,5 .5 JT; do line "$answer"; done
    xdotool type -- t
}

ends_with_status_0() {
    wait_game_end || return 1
    check "status 0 (was $game_status)" test "$game_status" -eq 0
}

# The whole game: the dialogue with wrong answers, the map, the first
# frame, the walk to the exit, the congratulation staying until a key and
# echoed.
whole_game() {
    fresh_game whole_game || return 1
    say "$current: first prompt on view $startup_ms ms after the start"
    answer_dialogue
    wait_picture dialogue "$dialogue_picture" "$dialogue_cursor" || return 1
    keys Return
    wait_picture map "$map_picture" || return 1
    keys space
    wait_picture first_frame "$first_frame" || return 1
    # shellcheck disable=SC2046
    keys $(shot_keys_to_x "$route")
    # The congratulation stays in the window, pixel for pixel the
    # recorder's, until a key.
    stays_on_last_screen congratulation "$congratulation_picture" || return 1
    leave_last_screen || return 1
    ends_with_status_0 &&
        check "the congratulation on standard output" \
            grep -q 'Gratuliere! :-) Sie haben den Ausgang gefunden' "$work/whole_game.out"
}

escape_in_the_maze() {
    fresh_game escape_in_the_maze || return 1
    to_the_walk || return 1
    keys Up Up Left Escape
    ends_with_status_0 &&
        check "no congratulation" bash -c "! grep -q Gratuliere '$work/escape_in_the_maze.out'"
}

close_in_the_walk() {
    fresh_game close_in_the_walk || return 1
    to_the_walk || return 1
    keys Up
    close_window
    ends_with_status_0
}

# Alt+Enter makes the window fullscreen, the picture still the recorder's;
# the next start finds it so in %APPDATA%, and Alt+Enter there is
# remembered too.
fullscreen_remembered() {
    window_manager_start || return 1
    fullscreen_games
    local played=$?
    window_manager_stop
    return "$played"
}

fullscreen_games() {
    fresh_game fullscreen_first || return 1
    wait_fullscreen no || return 1
    keys alt+Return
    wait_fullscreen yes || return 1
    # The first prompt anew at the new size; Wine gives the window the
    # focus again once it is fullscreen.
    wait_picture fullscreen-prompt "$prompt_picture" "$prompt_cursor" || return 1
    timeout 30 xdotool windowfocus --sync "$window" || return 1
    answer_lines "$maze_answers" || return 1
    wait_picture fullscreen-map "$map_picture" || return 1
    close_window
    ends_with_status_0 || return 1
    check "%APPDATA%\\Irrgarten\\irrgarten.conf remembers fullscreen" grep -qx 'fullscreen = yes' "$settings_file" ||
        return 1
    check "no temporary file left beside it" test "$(find "$appdata/Irrgarten" -type f | wc -l)" -eq 1 || return 1
    start_game fullscreen_second || return 1
    wait_fullscreen yes || return 1
    keys alt+Return
    wait_fullscreen no || return 1
    close_window
    ends_with_status_0 || return 1
    check "the file remembers the window" grep -qx 'fullscreen = no' "$settings_file"
}

# A demo recorded on Linux plays in the Wine window at its pace: every
# capture from the map on is one of the recorder's own pictures, in order,
# and the playback ends as the recorded game did.
linux_demo() {
    "$shot" --clock "$frozen_clock" --answers "$maze_answers" --keys "space $route" \
        --record "$work/linux.demo" --out "$work/linux" >"$work/linux.log" 2>&1 || return 1
    # Spread out, 0.4 s a key and 2 s at the map, to be watched.
    awk 'BEGIN { t = 0 }
         NR == 1 { print; next }
         $1 == "k" && $3 != "-" { t += map ? 2000 : 400; map = 0 }
         $1 == "c" { map = 1 }
         { $2 = t; print }' "$work/linux.demo" >"$work/linux-paced.demo"
    local saved=("${game_args[@]}")
    game_args+=(--play "$(windows_path "$work/linux-paced.demo")")
    fresh_game linux_demo
    local started=$?
    game_args=("${saved[@]}")
    [ "$started" -eq 0 ] || return 1
    wait_picture ld-map "$map_picture" || return 1
    local area
    area=$("$window_tool" area "$work/ld-map.png" "$map_picture") || return 1
    follow_recorded ld-now "$work/linux" "$area" || return 1
    ends_with_status_0 || return 1
    say "$current: $distinct different pictures of the recorder's, in order, the last its number $last"
    check "at least 4 different pictures seen" test "$distinct" -ge 4
}

# The start to the first prompt, the Linux game's beside the Wine one's in
# the same X server, one after the other, each closed at its prompt.
startup() {
    local saved_game=$game saved_args=("${game_args[@]}") linux_ms
    game=$build/irrgarten game_args=()
    start_game startup_linux
    local started=$?
    game=$saved_game game_args=("${saved_args[@]}")
    [ "$started" -eq 0 ] || return 1
    linux_ms=$startup_ms
    close_window
    ends_with_status_0 || return 1
    fresh_game startup_wine || return 1
    close_window
    ends_with_status_0 || return 1
    say "$current: first prompt after $startup_ms ms under Wine, $linux_ms ms on Linux"
}

# --timedemo of the committed joystick demo in the Wine window, beside the
# Linux window's: both play it to its end and say their figures.
timedemo() {
    local demo=$window_root/tests/demo/demos/joystick.demo where status
    for where in linux wine; do
        if [ "$where" = linux ]; then
            timeout 120 "$build/irrgarten" --timedemo "$demo" >"$work/timedemo-$where.out" 2>&1 </dev/null
        else
            timeout 120 "$wine" "$exe_dir/irrgarten.exe" --timedemo "$(windows_path "$demo")" \
                >"$work/timedemo-$where.out" 2>&1 </dev/null
        fi
        status=$?
        check "$where: status 0 (was $status: $(tail -n 1 "$work/timedemo-$where.out"))" test "$status" -eq 0 ||
            return 1
        check "$where: figures said" grep -q 'frames per second' "$work/timedemo-$where.out" || return 1
        say "$current: $where: $(grep 'frames per second' "$work/timedemo-$where.out")"
    done
}

# The settings are saved into folders not made yet, under a path as
# %APPDATA% may give it: plain, or with the \\?\ prefix of long paths,
# which is no folder to make. (A network share, \\server\share\..., is
# the same case, but Wine has none.)
settings_folders() {
    local probe=$tools/settings_disk_probe.exe form path file said
    x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -static -Wall -Wextra -Werror -I"$window_root/src" \
        "$window_root/tests/windows/settings_disk_probe.cpp" "$window_root/src/options/settings_disk_windows.cpp" \
        -o "$probe" || return 1
    for form in plain long; do
        rm -rf "$work/settings-$form"
        file=$work/settings-$form/Roaming/Irrgarten/irrgarten.conf
        path=$(windows_path "$file")
        [ "$form" = long ] && path="\\\\?\\$path"
        # Through a file: Wine's services, started by the first program,
        # would hold a pipe open.
        timeout 60 "$wine" "$probe" "$path" >"$work/probe-$form.out" 2>&1
        said=$(tr -d '\r' <"$work/probe-$form.out")
        check "$form: $path saved (said: $said)" test "$said" = saved || return 1
        check "$form: the file holds what was saved" grep -qx 'fullscreen = yes' "$file" || return 1
    done
}

# Started from a console, the game writes to that console, and Ctrl+C
# there ends it as it does on Linux: status 130, the last text screen left
# in the console. The console is tests/windows/console_end.c's, in a
# terminal of its own (script), as a Command Prompt's window would be.
console_ctrl_c() {
    local helper=$tools/console_end.exe go=$work/console.go console_pid
    x86_64-w64-mingw32-gcc-posix -O2 -Wall -Wextra -Werror "$window_root/tests/windows/console_end.c" \
        -o "$helper" || return 1
    rm -rf "$appdata/Irrgarten" "$go"
    CONSOLE_HELPER=$helper GO=$(windows_path "$go") GAME_EXE=$(windows_path "$exe_dir/irrgarten.exe") \
        ERR=$work/console.err WINE=$wine \
        timeout 90 script -qfec '"$WINE" "$CONSOLE_HELPER" "$GO" "$GAME_EXE" 2>"$ERR"' /dev/null \
        >"$work/console.out" </dev/null &
    console_pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Irrgarten$' 2>/dev/null | head -n 1)
    check "the game's window" test -n "$window" || { kill "$console_pid"; return 1; }
    wait_picture console-prompt "$prompt_picture" "$prompt_cursor" || { kill "$console_pid"; return 1; }
    touch "$go"
    wait "$console_pid"
    check "the helper's report: status 130 ($(tr '\n' ' ' <"$work/console.err"))" \
        bash -c "tr -d '\r' <'$work/console.err' | grep -qx 'status 130'" || return 1
    check "the game ended in time, not by its grace time" bash -c "! grep -q 'did not answer' '$work/console.err'" ||
        return 1
    check "the first prompt echoed to the console" grep -q 'Breite n?' "$work/console.out"
}

# --- main ---

window_setup "${2:-build}" || exit 1
trap wine_cleanup EXIT
wine_setup || exit 1
say "X server on $DISPLAY, Wine prefix $WINEPREFIX, work in $work"
make_references || { say "cannot make the reference pictures"; exit 1; }
shift 2
cases=${*:-programs imports shot_files whole_game escape_in_the_maze close_in_the_walk fullscreen_remembered settings_folders linux_demo console_ctrl_c startup timedemo}
# shellcheck disable=SC2086
run_cases "all passed" $cases
