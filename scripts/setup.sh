#!/bin/sh
# Shared set-up of the commands: installs the Debian packages that are
# missing for one purpose, then configures and builds with CMake.
#   scripts/setup.sh play   what building the game needs (compiler, SDL2,
#                           and FreeType with fonts-pc for the glyph table
#                           made at build time); builds the game and
#                           irrgarten-shot without the tests
#   scripts/setup.sh web    that, plus emscripten; builds the glyph table
#                           natively and the browser version into build-web/
#   scripts/setup.sh test   all of that, plus the test and benchmark libraries,
#                           what the real-window tests need, Chromium with
#                           the browser tests' npm packages, and the layout
#                           and shell script checkers; builds everything,
#                           every compiler warning an error
#   scripts/setup.sh package  what building the Debian package needs, on top
#                           of play; scripts/package.sh builds it in its own
#                           folder
#   scripts/setup.sh windows  what the Windows build needs, on top of play;
#                           scripts/windows.sh builds it in its own folder
set -eu
cd "$(dirname "$0")/.."

mode=${1:-play}
packages="cmake g++ make pkg-config libsdl2-dev libx11-dev libxext-dev libfreetype-dev fonts-pc libpng-dev"
# The browser version: emscripten brings its own clang, binaryen and Node.
web_packages="emscripten"
# The Windows build: Debian's mingw-w64 cross compiler (the posix flavour,
# with std::thread), dpkg-source to unpack the libraries' sources, Debian's
# keyring that their signatures are checked against, and zip.
windows_packages="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev zip
                  debian-archive-keyring"
case "$mode" in
play) ;;
web) packages="$packages $web_packages" ;;
test)
    # GoogleTest with its matchers (GoogleMock) and Google Benchmark; the
    # real-window tests: a private X server (which will not start without
    # its "fixed" font, only recommended by the server package, since we
    # install without recommendations), key presses, frozen time, window
    # captures, a small window manager for fullscreen as on a desktop, and
    # Mesa's OpenGL (llvmpipe) for the window drawn through a renderer.
    packages="$packages libgtest-dev libgmock-dev libbenchmark-dev
              xvfb xauth xfonts-base xdotool faketime libfaketime x11-apps x11-utils imagemagick
              libgl1-mesa-dri
              $web_packages chromium jwm"
    # The fuzz targets: clang with libFuzzer and its sanitizer runtimes.
    packages="$packages clang libclang-rt-14-dev"
    # The code's layout (.clang-format) and the shell scripts' checks.
    packages="$packages clang-format shellcheck"
    # The browser tests' packages come from npm, which some Node
    # installations bring along.
    command -v npm >/dev/null 2>&1 || packages="$packages npm"
    # The package's checks: Debian's own tools, and a fresh Debian to
    # install it into.
    packages="$packages lintian desktop-file-utils appstream debootstrap debian-archive-keyring"
    # The Windows build, and Wine to run it.
    packages="$packages $windows_packages wine64 wine unzip"
    ;;
windows) packages="$packages $windows_packages" ;;
package)
    # dpkg-shlibdeps (dpkg-dev) works out the package's dependencies from
    # the programs, which CPack recognises with file.
    packages="$packages dpkg-dev file"
    ;;
*)
    echo "usage: scripts/setup.sh play|web|test|package|windows" >&2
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
    # Through env: sudo drops the caller's environment, and a package's
    # questions would wait for an answer nobody gives.
    $run env DEBIAN_FRONTEND=noninteractive apt-get update -q || true
    # shellcheck disable=SC2086
    $run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 \
        $missing
fi

# The package and the Windows build are built by their own scripts, in
# their own folders.
[ "$mode" = package ] || [ "$mode" = windows ] && exit 0
jobs=$(nproc 2>/dev/null || echo 2)
# The tests' builds stay free of warnings; a player's compiler, perhaps a
# newer one that warns of more, must still build the game.
werror=OFF
[ "$mode" = test ] && werror=ON
if [ "$mode" = test ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DIRRGARTEN_WERROR=$werror
    cmake --build build -j "$jobs"
else
    # Playing needs the game and its picture recorder, not the tests.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DIRRGARTEN_WERROR=$werror
    cmake --build build -j "$jobs" --target irrgarten irrgarten-shot
    # The page's icons are made by the native recorder.
    if [ "$mode" = web ]; then
        cmake --build build -j "$jobs" --target irrgarten-icons
    fi
fi

if [ "$mode" = web ] || [ "$mode" = test ]; then
    # Emscripten's JavaScript steps need the Debian Node modules it depends on.
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    # The glyph table is made natively and compiled into the browser version.
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DIRRGARTEN_WERROR=$werror \
        -DIRRGARTEN_GLYPH_TABLE="$PWD/build/generated/glyph_table.cpp" -DIRRGARTEN_NATIVE_BUILD="$PWD/build" >/dev/null
    cmake --build build-web -j "$jobs"
    # Its frame benchmark is built on request; the tests build it so that
    # its source, which no other compiler sees, is compiled too.
    if [ "$mode" = test ]; then
        cmake --build build-web -j "$jobs" --target irrgarten-frame-bench
    fi
fi
if [ "$mode" = test ]; then
    # puppeteer-core and pngjs as the lockfile pins them; no browser is downloaded.
    if [ ! -d node_modules ] || [ -n "$(find package-lock.json -newer node_modules)" ]; then
        npm ci --no-audit --no-fund
    fi
fi
