#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# The Debian package as a player meets it: Debian's own checks of what it
# holds, then installed into a fresh Debian 12 that has none of the
# build's packages, played there in a private X server from its menu
# entry, and purged again.
#   tests/package/run.sh BUILD_DIR PACKAGE.deb
# BUILD_DIR is a build with the tests: the window tests' helpers are built
# there, and the fresh system is kept there between runs.
set -u
[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"  # debootstrap and chroot need root
# shellcheck source=../window/lib.sh
. "$(dirname "$0")/../window/lib.sh"

say() { echo "package: $*"; }
fail() { say "FAILED: $*"; exit 1; }

[ $# -eq 2 ] || { echo "usage: tests/package/run.sh BUILD_DIR PACKAGE.deb" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 1
deb=$(readlink -f "$2")
[ -f "$deb" ] || fail "no package $2"
check_dir=$build/package-check
work=$check_dir/run
root=$work/root
tools=$build/window-tools

# The fresh system: Debian 12 as debootstrap makes its smallest variant,
# with the manual reader a desktop has, and a player's account. Made once
# per machine (about half a minute) and kept as a tarball.
suite=bookworm
mirror=${IRRGARTEN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
pristine=$check_dir/$suite-minbase-man-db-player.tar
player=player

# --- what the package holds ---

check_contents() {
    local files=$work/files
    mkdir -p "$files" && dpkg-deb -x "$deb" "$files" || fail "cannot unpack $deb"
    say "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed size" \
        "$(dpkg-deb -f "$deb" Installed-Size) KiB; depends on: $(dpkg-deb -f "$deb" Depends)"

    say "lintian:"
    lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" 2>&1 |
        grep -v '^running with root privileges' | sed 's/^/    /'
    [ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors or warnings"

    check_modes

    local desktop metainfo
    desktop=$(echo "$files"/usr/share/applications/*.desktop)
    metainfo=$(echo "$files"/usr/share/metainfo/*.metainfo.xml)
    [ -f "$desktop" ] && [ -f "$metainfo" ] || fail "no desktop entry or no AppStream metadata"
    app_id=$(basename "$desktop" .desktop)
    [ "$(basename "$metainfo" .metainfo.xml)" = "$app_id" ] || fail "the metadata is not named $app_id"
    desktop-file-validate "$desktop" >"$work/validate.log" 2>&1 || {
        cat "$work/validate.log"
        fail "desktop-file-validate $(basename "$desktop")"
    }
    # Strict: infos fail too (a missing content rating is only one).
    appstreamcli validate --no-net --strict "$metainfo" >"$work/validate.log" 2>&1 || {
        cat "$work/validate.log"
        fail "appstreamcli validate $(basename "$metainfo")"
    }
    say "desktop-file-validate and appstreamcli validate: $app_id passes"
    check_screenshots "$metainfo"
    local name
    for name in Name Comment; do
        grep -q "^$name=" "$desktop" && grep -q "^$name\[de\]=" "$desktop" ||
            fail "the desktop entry lacks an English or a German $name"
    done
    grep -q '^Categories=\(.*;\)\?Game;' "$desktop" || fail "the desktop entry is not in the Game category"

    # The entry's icon in every size, each a PNG as large as its folder says.
    local size icon found
    for size in 16 24 32 48 64 128 256; do
        icon=$files/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
        found=$(file -b "$icon" 2>/dev/null)
        [[ $found == "PNG image data, $size x $size,"* ]] || fail "icon ${size}x$size: ${found:-missing}"
    done
}

# Whatever the umask it was built under (scripts/test.sh builds it under
# 077): folders 0755, the programs 0755, every other file 0644, the
# control files too.
check_modes() {
    local wrong
    wrong=$( {
        dpkg-deb --fsys-tarfile "$deb" | tar -tvf -
        dpkg-deb --ctrl-tarfile "$deb" | tar -tvf -
    } | awk '{ mode = $1; path = $6
        want = "-rw-r--r--"
        if (mode ~ /^d/) want = "drwxr-xr-x"
        else if (path ~ /^\.\/usr\/games\//) want = "-rwxr-xr-x"
        if (mode != want) print mode, path }')
    [ -z "$wrong" ] || fail "modes that are not 0755 for folders and programs, 0644 for files: $wrong"
    say "modes: folders and programs 0755, files 0644"

    # The notices in Debian's machine-readable form, the game's and the
    # glyphs' fonts' each with its licence.
    local copyright=$work/files/usr/share/doc/irrgarten/copyright
    [ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
        fail "the copyright file is not in the machine-readable form"
    local paragraphs
    paragraphs=$(awk '/^Files:/ { files++ } /^Files:/, /^$/ { if (/^License: [^ ]/) licensed++ }
        END { print files "," licensed }' "$copyright")
    [ "$paragraphs" = 2,2 ] || fail "the copyright file's Files paragraphs and licences: $paragraphs, not 2,2"
    grep -q '^ Attribution-ShareAlike 4.0 International$' "$copyright" || fail "the fonts' licence is not in the copyright file"
}

# The software centre's screenshots are the README's pictures in docs/, at
# least 640 pixels across, each as large as the metadata says and a whole
# enlargement of a screen (320 x 200 or 720 x 400).
check_screenshots() {
    local image width height name found count=0
    while read -r image; do
        width=$(sed -n 's/.*width="\([0-9]*\)".*/\1/p' <<<"$image")
        height=$(sed -n 's/.*height="\([0-9]*\)".*/\1/p' <<<"$image")
        name=$(sed -n 's|.*/\([^/<]*\)</image>.*|\1|p' <<<"$image")
        found=$(file -b "$window_root/docs/$name" 2>/dev/null)
        [ -n "$width" ] && [ "$width" -ge 640 ] || fail "screenshot $name: no width of at least 640: $image"
        [[ $found == "PNG image data, $width x $height,"* ]] || fail "screenshot $name is ${found:-missing}, not $width x $height"
        { [ $((width % 320)) -eq 0 ] && [ $((height * 320)) -eq $((width * 200)) ]; } ||
            { [ $((width % 720)) -eq 0 ] && [ $((height * 720)) -eq $((width * 400)) ]; } ||
            fail "screenshot $name ($width x $height) is no whole enlargement of a screen"
        count=$((count + 1))
    done < <(grep '<image' "$1")
    [ "$count" -ge 4 ] || fail "only $count screenshots"
    say "$count screenshots, each a whole enlargement at least 640 pixels across, as large as the metadata says"
}

# A plain install of the test build holds the same files, the programs in
# bin/ where Debian keeps games in games/.
check_plain_install() {
    local plain=$work/plain
    DESTDIR=$plain cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || {
        cat "$work/install.log"
        fail "cmake --install $build"
    }
    (cd "$plain" && find . -type f | sort) >"$work/plain-files"
    (cd "$work/files" && find . -type f | sed 's|^\./usr/games/|./usr/bin/|' | sort) >"$work/deb-files"
    diff "$work/deb-files" "$work/plain-files" >"$work/install.diff" || {
        cat "$work/install.diff"
        fail "cmake --install and the package hold different files"
    }
    say "cmake --install puts the same $(wc -l <"$work/plain-files") files, the programs in usr/bin"
}

# --- the fresh system ---

make_pristine() {
    local fresh=$check_dir/fresh started=$SECONDS
    say "making a fresh $suite (minbase) with debootstrap from $mirror"
    rm -rf "$fresh" && mkdir -p "$fresh" || return 1
    debootstrap --variant=minbase --include=man-db "$suite" "$fresh" "$mirror" \
        >"$check_dir/debootstrap.log" 2>&1 || {
        tail -n 20 "$check_dir/debootstrap.log"
        return 1
    }
    chroot "$fresh" useradd --create-home --shell /bin/bash "$player" || return 1
    tar --numeric-owner -C "$fresh" -cf "$pristine.part" . && mv "$pristine.part" "$pristine" || return 1
    rm -rf "$fresh"
    say "fresh system made in $((SECONDS - started)) s"
}

unpack_fresh_system() {
    if [ ! -f "$pristine" ]; then
        make_pristine || fail "debootstrap did not make a system (log in $check_dir/debootstrap.log)"
    fi
    mkdir -p "$root" && tar --numeric-owner -C "$root" -xf "$pristine" || fail "cannot unpack $pristine"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
    apt_get update >"$work/apt-update.log" 2>&1 || {
        cat "$work/apt-update.log"
        fail "apt-get update in the fresh system"
    }
}

# A command as root in the system, with nothing of this machine's
# environment.
in_root() { chroot "$root" env -i DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
# apt's log of the terminal wants /dev/pts, which the system has not got.
apt_get() { in_root apt-get -q -o Dpkg::Use-Pty=0 "$@"; }

# Every file and folder of the system, but what apt, dpkg and the logs keep
# about their own work, the manual index, and the temporary and home
# folders.
list_system() {
    (cd "$root" && find . -path ./proc -prune -o -path ./tmp -prune -o -path ./home -prune \
        -o -path ./var/cache -prune -o -path ./var/lib/apt -prune -o -path ./var/lib/dpkg -prune \
        -o -path ./var/log -prune -o -path ./run -prune -o -path ./dev/shm -prune -o -print) | sort
}

install_package() {
    list_system >"$work/before-install" || fail "cannot list the fresh system"
    cp "$deb" "$root/tmp/" || fail "cannot copy the package"
    local started=$SECONDS
    in_root sh -c "cd /tmp && apt-get install -y -q -o Dpkg::Use-Pty=0 ./$(basename "$deb")" >"$work/apt-install.log" 2>&1 || {
        tail -n 30 "$work/apt-install.log"
        fail "apt-get install ./$(basename "$deb") in the fresh system"
    }
    say "installed with its dependencies in $((SECONDS - started)) s:" \
        "$(grep -c '^Setting up' "$work/apt-install.log") packages set up"
    in_root dpkg-query -L irrgarten >"$work/package-files" || fail "dpkg does not know the package"
}

# Everything the package installed, as the player meets it: every folder
# open to them, every file readable.
check_readable() {
    local unreadable
    unreadable=$("${player_session[@]}" sh -c 'while read -r path; do
        if [ -d "$path" ]; then [ -r "$path" ] && [ -x "$path" ] || echo "$path"
        else [ -r "$path" ] && cat "$path" >/dev/null 2>&1 || echo "$path"; fi
    done' <"$work/package-files")
    [ -z "$unreadable" ] || fail "the player cannot read: $unreadable"
    say "the player reads all $(wc -l <"$work/package-files") paths the package installed"
}

check_manual() {
    in_root env MANPAGER=cat MANWIDTH=80 man irrgarten >"$work/man.txt" 2>"$work/man.err" ||
        fail "man irrgarten: $(cat "$work/man.err")"
    [ ! -s "$work/man.err" ] || fail "man irrgarten complains: $(cat "$work/man.err")"
    local heading
    for heading in 'IRRGARTEN(6)' NAME SYNOPSIS OPTIONS KEYS JOYSTICK FILES ENVIRONMENT 'EXIT STATUS' EXAMPLES BUGS \
        AUTHOR; do
        grep -q "^$heading" "$work/man.txt" || fail "man irrgarten shows no $heading"
    done
    # In the order man-pages(7) gives them, the page's own ones between.
    local order
    order=$(grep -o '^\(NAME\|SYNOPSIS\|DESCRIPTION\|OPTIONS\|EXIT STATUS\|ENVIRONMENT\|FILES\|BUGS\|EXAMPLES\|AUTHOR\|SEE ALSO\)$' \
        "$work/man.txt" | tr '\n' ,)
    [ "$order" = "NAME,SYNOPSIS,DESCRIPTION,OPTIONS,EXIT STATUS,ENVIRONMENT,FILES,BUGS,EXAMPLES,AUTHOR,SEE ALSO," ] ||
        fail "man irrgarten's sections stand in the order $order"
    section_of FILES | grep -q 'defaults' || fail "man irrgarten's FILES do not say how to go back to the defaults"
    section_of BUGS | grep -q -- '--record' || fail "man irrgarten's BUGS ask for no demo"
    section_of EXAMPLES | grep -q -- '--play' || fail "man irrgarten's EXAMPLES play no demo back"
    say "man irrgarten shows $(wc -l <"$work/man.txt") lines"
}

section_of() { sed -n "/^$1\$/,/^[A-Z]/p" "$work/man.txt"; }

# Each program's --help and its manual page name the same options, and
# --version names the package's version.
check_options_documented() {
    local program help in_help in_manual version
    version=$(dpkg-deb -f "$deb" Version)
    for program in irrgarten irrgarten-shot; do
        help=$("${player_session[@]}" "$program" --help 2>&1) || fail "$program --help: status $?"
        in_help=$(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
        in_manual=$(in_root env MANPAGER=cat MANWIDTH=200 man "$program" 2>/dev/null |
            sed -n '/^OPTIONS/,/^[A-Z]/p' | grep -o -- '--[a-z][a-z-]*' | sort -u)
        [ -n "$in_help" ] && [ "$in_help" = "$in_manual" ] ||
            fail "$program: --help names $(words "$in_help"), the manual's OPTIONS $(words "$in_manual")"
        local wide
        wide=$(awk 'length($0) > 80' <<<"$help")
        [ -z "$wide" ] || fail "$program --help is wider than 80 columns: $wide"
        "${player_session[@]}" "$program" --version 2>&1 | grep -q "$version" ||
            fail "$program --version does not name $version"
        say "$program: --help and the manual both name $(words "$in_help")"
    done
}

words() { tr '\n' ' ' <<<"$1"; }

# --- playing it there ---

# The player's own session in the system: their account (by number, since
# the name means nothing out here), their home, the games on the path.
as_player() {
    local ids
    ids=$(awk -F: -v name="$player" '$1 == name { print $3 ":" $4 }' "$root/etc/passwd")
    player_session=(chroot --userspec="$ids" "$root"
                    env "HOME=/home/$player" "USER=$player" "LOGNAME=$player" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games)
}

# The installed irrgarten-shot records the same game inside the system.
record_inside() {  # record_inside NAME ANSWERS KEYS
    rm -rf "${work:?}/$1"
    mkdir -p "$work/$1" && chmod 777 "$work/$1"
    "${player_session[@]}" irrgarten-shot --clock "$frozen_clock" --answers "$2" --keys "$3" \
        --out "/tmp/check/$1" >"$work/$1.log" 2>&1 || {
        cat "$work/$1.log"
        fail "the installed irrgarten-shot failed"
    }
}

play_from_menu_entry() {
    local entry=$root/usr/share/applications/$app_id.desktop exec_line
    # The desktop's own reading of Exec: the field codes (%f, %U ...) go.
    exec_line=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ *%[a-zA-Z]//g')
    [ -n "$exec_line" ] && [ "${exec_line// /}" = "$exec_line" ] ||
        fail "the Exec line '$exec_line' is not a single program"
    local where
    where=$("${player_session[@]}" sh -c "command -v '$exec_line'") || fail "'$exec_line' is not on the player's path"
    say "the menu entry starts $exec_line ($where)"

    # The work folder is the system's /tmp/check, so that the recorder in
    # there and the captures out here share it.
    work=$root/tmp/check
    mkdir -p "$work" && chmod 1777 "$work"
    mkdir -p "$tools" && window_build_helpers || fail "cannot build the window tests' helpers"
    faketime_library=$(window_find_faketime) || fail "no libfaketime"
    cp "$faketime_library" "$work/libfaketime.so.1" || fail "cannot copy libfaketime"
    trap window_cleanup EXIT
    window_start_server || fail "no X server"

    record_inside maze "$maze_answers" space
    local prompt map_picture first_frame route
    # The recorder's first screen: the first prompt alone.
    prompt=$work/maze/001.png
    [ "$(grep -v '^$' "$work/maze/001.txt")" = "Breite n?" ] || fail "the first screen recorded is not the first prompt"
    map_picture=$(recorded_text_screen maze '^┌')
    first_frame=$(recorded_frame maze)
    [ -n "$map_picture" ] && [ -n "$first_frame" ] ||
        fail "the installed irrgarten-shot recorded no map or no frame"
    route=$("$window_tool" route "${map_picture%.png}.txt") || fail "no route through the recorded map"
    record_inside walk "$maze_answers" "space $route"

    game=$exec_line
    # The frozen clock as in the window tests, but preloaded into the game
    # alone: libfaketime shares its clock between the processes it is
    # preloaded into through /dev/shm, which is not the system's.
    start_game installed LD_PRELOAD= "${player_session[@]}" LD_PRELOAD=/tmp/check/libfaketime.so.1 ||
        fail "the installed game did not start"
    say "first prompt on view $startup_ms ms after the start"
    # The window's icon is the installed icons' picture.
    local icons=$work/window-icons size verdict
    mkdir -p "$icons"
    for size in 16 24 32 48 64; do
        cp "$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" "$icons/$size.png" || fail "no icon $size"
    done
    verdict=$("$window_tool" icon "$window" "$icons") || fail "the window's icon is not the installed one: $verdict"
    say "the window's icon is the installed icons' picture ($verdict)"
    # The line input's cursor blinks behind "Breite n? "; the recorder
    # draws none, so that one cell is left out.
    wait_picture installed-prompt "$prompt" 90,0,98,15 || fail "the window shows no first prompt"
    answer_lines "$maze_answers"
    wait_picture installed-map "$map_picture" || fail "the window shows no map"
    keys space
    wait_picture installed-frame "$first_frame" || fail "the window shows no first frame"
    # shellcheck disable=SC2046
    keys $(shot_keys_to_x "$route")
    # The congratulation stays in the window until a key.
    stays_on_last_screen installed-end "$(recorded_text_screen walk '^Gratuliere')" ||
        fail "the window does not stay on the congratulation"
    keys space
    wait_game_end || fail "the game did not end at the exit"
    [ "$game_status" -eq 0 ] || fail "the game ended with status $game_status"
    grep -q 'Gratuliere! :-) Sie haben den Ausgang gefunden' "$work/installed.out" ||
        fail "no congratulation on standard output"
    say "played to the exit in the fresh system ($route)"
    window_cleanup
    trap - EXIT
    work=$check_dir/run
}

purge_package() {
    apt_get purge -y --autoremove irrgarten >"$work/apt-purge.log" 2>&1 || {
        tail -n 30 "$work/apt-purge.log"
        fail "apt-get purge irrgarten"
    }
    local left path
    left=$(while read -r path; do
        [ -e "$root$path" ] && [ ! -d "$root$path" ] && echo "$path"
    done <"$work/package-files")
    [ -z "$left" ] || fail "the purge left the package's files: $left"
    list_system >"$work/after-purge"
    left=$(diff "$work/before-install" "$work/after-purge")
    [ -z "$left" ] || fail "the system after the purge differs from before the install: $left"
    say "purged with its dependencies: the system is as before"
}

# --- main ---

started=$SECONDS
rm -rf "$work" && mkdir -p "$work" || exit 1
check_contents
check_plain_install
unpack_fresh_system
install_package
as_player
check_readable
check_manual
check_options_documented
play_from_menu_entry
purge_package
# The system goes; the pictures and logs stay for a look.
mv "$root/tmp/check" "$work/window" && rm -rf "$root"
say "all passed ($((SECONDS - started)) s)"
