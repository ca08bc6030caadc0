# shellcheck shell=bash
# It sets and reads what lib.sh and run.sh read and set.
# shellcheck disable=SC2034,SC2154
# The cases of the command line and the settings that stick, sourced by
# run.sh: the programs' answers to their options, and the window as the
# player left it, found again at the next start.

# --- the command line ---

# answers STATUS FIRST-LINE PROGRAM WORDS...: PROGRAM WORDS... ends with
# STATUS, and says FIRST-LINE first: on standard output for status 0, else
# on standard error, followed by the usage hint and nothing more. The real
# display is there, so a program that opened its window instead would
# wait at the dialogue until the time-out.
answers() {
    local status=$1 said=$2 program=$3 got
    shift 3
    timeout 10 "$build/$program" "$@" >"$work/option.out" 2>"$work/option.err" </dev/null
    got=$?
    local what="$program $*"
    check "$what: status $status (was $got)" test "$got" -eq "$status" || return 1
    if [ "$status" -eq 0 ]; then
        check "$what: says '$said' (said '$(head -n 1 "$work/option.out")')" \
            test "$(head -n 1 "$work/option.out")" = "$said" || return 1
        check "$what: nothing on standard error" test ! -s "$work/option.err"
        return
    fi
    check "$what: says '$said' (said '$(head -n 1 "$work/option.err")')" \
        test "$(head -n 1 "$work/option.err")" = "$said" || return 1
    check "$what: then the usage hint, two lines in all" \
        test "$(sed -n 2p "$work/option.err" | cut -c 1-$((${#program} + 7)))" = "usage: $program" \
        -a "$(wc -l <"$work/option.err")" -eq 2 || return 1
    check "$what: nothing on standard output" test ! -s "$work/option.out"
}

command_line() {
    local version usage_game usage_shot
    version=$(sed -n 's/^project(irrgarten VERSION \([0-9.]*\).*/\1/p' "$window_root/CMakeLists.txt")
    usage_game="usage: irrgarten [--fullscreen | --window] [--scale N]"
    usage_shot="usage: irrgarten-shot --clock SECONDS --answers N,M,P,T"
    answers 0 "$usage_game" irrgarten --help &&
        answers 0 "$usage_game" irrgarten -h &&
        answers 0 "irrgarten $version" irrgarten --version &&
        answers 0 "irrgarten $version" irrgarten -V &&
        answers 2 "irrgarten: unknown option '--bogus'" irrgarten --bogus &&
        answers 2 "irrgarten: unknown option '-x'" irrgarten -x &&
        answers 2 "irrgarten: unknown option '--bogus'" irrgarten --fullscreen --bogus &&
        answers 2 "irrgarten: option '--scale' needs a value N" irrgarten --scale &&
        answers 2 "irrgarten: bad value '0' for --scale: a whole number from 1" irrgarten --scale 0 &&
        answers 2 "irrgarten: bad value '1.5' for --scale: a whole number from 1" irrgarten --scale=1.5 &&
        answers 2 "irrgarten: option '--window' takes no value" irrgarten --window=no &&
        answers 2 "irrgarten: unexpected argument 'maze'" irrgarten maze &&
        answers 2 "irrgarten: only one of --record, --play and --timedemo" irrgarten --record a --play b &&
        answers 0 "$usage_shot" irrgarten-shot --help &&
        answers 0 "$usage_shot" irrgarten-shot -h &&
        answers 0 "irrgarten-shot $version" irrgarten-shot --version &&
        answers 0 "irrgarten-shot $version" irrgarten-shot -V &&
        answers 2 "irrgarten-shot: unknown option '--bogus'" irrgarten-shot --bogus &&
        answers 2 "irrgarten-shot: --clock, --answers and --out are needed" irrgarten-shot &&
        answers 2 "irrgarten-shot: bad --clock '86400': seconds from 0 to below 86400" \
            irrgarten-shot --clock 86400 --answers 1,1,1,t --out "$work/never" &&
        check "no pictures from a wrong command line" test ! -e "$work/never"
}

# --- the settings that stick ---

window_size() { xwininfo "$@" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# is_fullscreen yes|no: does the window manager show the game's window over
# the whole screen?
is_fullscreen() {
    local state size
    state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null)
    size=$(window_size -id "$window")
    case $1,$state in
        yes,*FULLSCREEN*) [ "$size" = "$(window_size -root)" ] ;;
        no,*FULLSCREEN*) false ;;
        *) [ "$1" = no ] && [ "$size" != "$(window_size -root)" ] ;;
    esac
}

wait_fullscreen() {
    settle is_fullscreen "$1" && return 0
    say "$current: fullscreen is not '$1' ($(xprop -id "$window" _NET_WM_STATE); $(window_size -id "$window"))"
    return 1
}

has_size() { [ "$(window_size -id "$window")" = "$1" ]; }
wait_size() {
    settle has_size "$1" && return 0
    say "$current: the window is $(window_size -id "$window"), not $1"
    return 1
}

settings_stick() {
    window_manager_start || return 1
    settings_games && settings_two_games
    local played=$?
    window_manager_stop
    return "$played"
}

settings_games() {
    local config=$work/settings-config
    local file=$config/irrgarten/irrgarten.conf
    rm -rf "$config"

    # Alt+Enter, then the window closed: the next start is fullscreen.
    start_game settings_toggle XDG_CONFIG_HOME="$config" || return 1
    wait_fullscreen no || return 1
    keys alt+Return
    wait_fullscreen yes || return 1
    close_window
    ends_with_status_0 || return 1
    check "the file remembers fullscreen" grep -qx 'fullscreen = yes' "$file" || return 1
    check "the file says what it is" grep -q "^# Irrgarten's settings" "$file" || return 1
    local before
    before=$(stat -c %i "$file")

    start_game settings_fullscreen XDG_CONFIG_HOME="$config" || return 1
    wait_fullscreen yes || return 1
    close_window
    ends_with_status_0 || return 1
    check "nothing changed, nothing written" test "$(stat -c %i "$file")" = "$before" || return 1

    # The command line wins, for its run only: a window of 640 x 480 over
    # the saved fullscreen; what the player then does is remembered.
    game_args=(--window --scale 1)
    start_game settings_window XDG_CONFIG_HOME="$config"
    local started=$?
    game_args=()
    [ "$started" -eq 0 ] || return 1
    wait_fullscreen no || return 1
    wait_size 640x480 || return 1
    xdotool windowsize "$window" 800 600
    wait_size 800x600 || return 1
    close_window
    ends_with_status_0 || return 1
    check "the option not remembered (file: $(tr '\n' ' ' <"$file"))" grep -qx 'fullscreen = yes' "$file" ||
        return 1
    check "the new size remembered" test "$(grep -cx 'width = 800\|height = 600' "$file")" -eq 2 || return 1

    # A damaged file: one warning, the defaults serve, the game plays; F11,
    # then Break: the next save is clean.
    {
        echo "garbage"
        echo "width = 99999999"
        printf 'fullscreen\0= yes\n\177ELF\002\001\n'
        head -c 1048576 /dev/zero | tr '\0' w
        echo
    } >"$file"
    start_game settings_damaged XDG_CONFIG_HOME="$config" || return 1
    check "one warning naming the file (said: $(cat "$work/settings_damaged.err"))" \
        test "$(grep -c "^irrgarten: ignored 5 bad lines of $file" "$work/settings_damaged.err")" -eq 1 \
        -a "$(wc -l <"$work/settings_damaged.err")" -eq 1 || return 1
    wait_fullscreen no || return 1
    keys F11
    wait_fullscreen yes || return 1
    keys ctrl+c
    # The break waits for a key, then its screen stays until one more.
    keys space
    leave_last_screen || return 1
    wait_game_end || return 1
    check "status 1 after a break (was $game_status)" test "$game_status" -eq 1 || return 1
    check "a clean file (was: $(head -c 200 "$file" | tr '\n\0' ' .'))" \
        test "$(cat "$file")" = "$(printf "%s\nfullscreen = yes" "$(head -n 1 "$file")")" || return 1

    # A game ended by a signal saves what changed as well.
    rm -rf "$config"
    start_game settings_signal XDG_CONFIG_HOME="$config" || return 1
    keys F11
    wait_fullscreen yes || return 1
    kill -TERM "$game_pid"
    wait_game_end || return 1
    check "status 143 after SIGTERM (was $game_status)" test "$game_status" -eq 143 || return 1
    check "fullscreen remembered after a signal" grep -qx 'fullscreen = yes' "$file" || return 1

    # A folder the settings cannot go into: one warning at the end, and
    # the walk ended with Esc still ends well.
    mkdir -p "$work/settings-blocked"
    echo "in the way" >"$work/settings-blocked/irrgarten"
    start_game settings_blocked XDG_CONFIG_HOME="$work/settings-blocked" || return 1
    keys alt+Return
    wait_fullscreen yes || return 1
    to_the_walk || return 1
    keys Escape
    ends_with_status_0 || return 1
    check "one warning that the settings cannot be saved (said: $(cat "$work/settings_blocked.err"))" \
        test "$(grep -c '^irrgarten: cannot save the settings' "$work/settings_blocked.err")" -eq 1 \
        -a "$(wc -l <"$work/settings_blocked.err")" -eq 1
}

# Two games at once, each saving at its end: the one that ends last keeps
# what the other one saved and changed nothing of here. On a failure both
# are stopped.
settings_two_games() {
    first_game=()
    settings_both_games
    local played=$?
    window_stop_game
    if [ "${#first_game[@]}" -gt 0 ]; then
        game_pid=${first_game[0]} launcher_pid=${first_game[1]}
        window_stop_game
    fi
    return "$played"
}

settings_both_games() {
    local config=$work/settings-two
    local file=$config/irrgarten/irrgarten.conf
    rm -rf "$config"
    mkdir -p "$config/irrgarten"
    printf 'fullscreen = no\nwidth = 800\nheight = 600\n' >"$file"

    start_game settings_first XDG_CONFIG_HOME="$config" || return 1
    wait_size 800x600 || return 1
    first_game=("$game_pid" "$launcher_pid" "$window")

    # The second one is resized and ends first.
    start_game settings_second XDG_CONFIG_HOME="$config" || return 1
    wait_size 800x600 || return 1
    xdotool windowsize "$window" 1000 700
    wait_size 1000x700 || return 1
    close_window
    ends_with_status_0 || return 1
    check "the second game's size saved (file: $(tr '\n' ' ' <"$file"))" \
        test "$(grep -cx 'fullscreen = no\|width = 1000\|height = 700' "$file")" -eq 3 || return 1

    # The first one only goes fullscreen: the size stays the second's.
    game_pid=${first_game[0]} launcher_pid=${first_game[1]} window=${first_game[2]} current=settings_first
    first_game=()
    timeout 30 xdotool windowfocus --sync "$window" || return 1
    keys alt+Return
    wait_fullscreen yes || return 1
    close_window
    ends_with_status_0 || return 1
    check "fullscreen saved over the other game's size (file: $(tr '\n' ' ' <"$file"))" \
        test "$(grep -cx 'fullscreen = yes\|width = 1000\|height = 700' "$file")" -eq 3
}
