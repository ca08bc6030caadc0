#!/bin/sh
# Shared set-up of the commands: installs the Debian packages that are
# missing for one purpose, then configures and builds with CMake.
#   scripts/setup.sh play   what building the game needs (compiler, SDL2,
#                           and FreeType with fonts-pc for the glyph table
#                           made at build time); builds the game and
#                           irrgarten-shot without the tests
#   scripts/setup.sh test   that, plus the test and benchmark libraries and
#                           what the real-window tests need; builds everything
#   scripts/setup.sh package  what building the Debian package needs, on top
#                           of play; scripts/package.sh builds it in its own
#                           folder
set -eu
cd "$(dirname "$0")/.."

mode=${1:-play}
packages="cmake g++ make pkg-config libsdl2-dev libx11-dev libfreetype-dev fonts-pc libpng-dev"
case "$mode" in
play) ;;
test)
    # GoogleTest and Google Benchmark; the real-window tests: a private X
    # server (which will not start without its "fixed" font, only recommended
    # by the server package, since we install without recommendations), key
    # presses, frozen time, window captures.
    packages="$packages libgtest-dev libbenchmark-dev
              xvfb xauth xfonts-base xdotool faketime libfaketime x11-apps x11-utils imagemagick"
    # The package's checks: Debian's own tools, and a fresh Debian to
    # install it into.
    packages="$packages lintian desktop-file-utils appstream debootstrap debian-archive-keyring"
    ;;
package)
    # dpkg-shlibdeps (dpkg-dev) works out the package's dependencies from
    # the programs, which CPack recognises with file.
    packages="$packages dpkg-dev file"
    ;;
*)
    echo "usage: scripts/setup.sh play|test|package" >&2
    exit 2
    ;;
esac

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    echo "irrgarten set-up: installing Debian packages:$missing"
    if [ "$(id -u)" -eq 0 ]; then
        run=""
    elif command -v sudo >/dev/null 2>&1; then
        run="sudo"
    else
        echo "irrgarten set-up: these packages are missing and neither root nor sudo is available:$missing" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    $run apt-get update -q || true
    # shellcheck disable=SC2086
    $run apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 $missing
fi

# The package is built by scripts/package.sh, in its own folder.
[ "$mode" = package ] && exit 0
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$mode" = test ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
    cmake --build build -j "$jobs"
else
    # Playing needs the game and its picture recorder, not the tests.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
    cmake --build build -j "$jobs" --target irrgarten irrgarten-shot
fi
