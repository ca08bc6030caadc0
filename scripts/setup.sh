#!/bin/sh
# Shared set-up of both commands: installs the Debian packages that are
# missing, then configures and builds everything with CMake.
#   scripts/setup.sh play   what the game needs, and the test and benchmark
#                           libraries (GoogleTest, Google Benchmark), since
#                           CMake requires them to configure at all
#   scripts/setup.sh test   that, plus what the real-window tests need
set -eu
cd "$(dirname "$0")/.."

mode=${1:-play}
packages="cmake g++ make pkg-config libsdl2-dev libx11-dev libfreetype-dev fonts-pc libpng-dev
          libgtest-dev libbenchmark-dev"
if [ "$mode" = test ]; then
    # The real-window tests: a private X server (which will not start
    # without its "fixed" font, only recommended by the server package, since
    # we install without recommendations), key presses, frozen time, window
    # captures.
    packages="$packages xvfb xauth xfonts-base xdotool faketime libfaketime x11-apps x11-utils
              imagemagick"
fi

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
    $run apt-get install -y -q --no-install-recommends $missing
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Playing needs the game and its picture recorder; the tests and benchmarks
# are built for testing.
if [ "$mode" = test ]; then
    cmake --build build -j "$jobs"
else
    cmake --build build -j "$jobs" --target irrgarten irrgarten-shot
fi
