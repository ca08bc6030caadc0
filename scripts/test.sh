#!/bin/sh
# Installs what is missing, builds, and runs every test.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh test
jobs=$(nproc 2>/dev/null || echo 2)

echo "== the code's layout and the shell scripts"
scripts/format.sh --check
scripts/shellcheck.sh

echo "== unit and headless tests"
ctest --test-dir build --output-on-failure -j "$jobs"

# scripts/setup.sh had gcc build everything; clang builds it all again
# here, so that both compile every source with warnings as errors. (A
# folder of its own: a build folder keeps the compiler it was made with.)
echo "== maze, movement, the demo reader and the picture code under clang's address and undefined-behaviour sanitizers"
cmake -S . -B build-clang -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DIRRGARTEN_SANITIZE=ON -DIRRGARTEN_WERROR=ON >/dev/null
cmake --build build-clang -j "$jobs"
build-clang/test_maze --gtest_brief=1
build-clang/test_controls --gtest_brief=1
build-clang/test_display --gtest_brief=1
build-clang/test_demo --gtest_brief=1 --gtest_filter='DemoFile.*'
# tests/window/lib.sh builds them with gcc.
echo "== the real-window tests' helpers compiled by clang"
# shellcheck disable=SC2046
clang++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror tests/window/window_tool.cpp $(pkg-config --cflags x11 libpng)
for shim in joystick_shim display_shim; do
    # shellcheck disable=SC2046
    clang -fsyntax-only -Wall -Wextra -Werror "tests/window/$shim.c" $(pkg-config --cflags sdl2)
done

# Two definitions of one name that differ break the One Definition Rule
# even when no compiler sees both: gcc's link-time optimisation compares
# every type across all of a program's objects. The linker does the
# checking, so nothing is optimised; the optimised programs were built and
# tested above.
echo "== the programs and the tests linked whole by gcc (-flto), breaks of the One Definition Rule as errors"
cmake -S . -B build-lto -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DCMAKE_EXE_LINKER_FLAGS=-Wodr -DIRRGARTEN_WERROR=ON >/dev/null
cmake --build build-lto -j "$jobs"

echo "== fuzz targets for 20 s each, and 300000 random keys, under the sanitizers (clang)"
scripts/fuzz.sh 20
build-fuzz/irrgarten-soak 300000

echo "== the real game in a real X server"
tests/window/run.sh build
echo "== the same, drawn through an OpenGL renderer (Mesa's llvmpipe), and both ways' pictures compared"
# Without the idle checks of the whole game: llvmpipe rasterizes on the
# processor, so a blinking cursor costs it what a graphics card does for free.
IRRGARTEN_RENDER=gpu tests/window/run.sh build escape_in_the_maze close_in_the_dialogue close_at_the_map \
    close_in_the_walk close_in_the_other_phases joystick display_gone display_gone_saves last_screen
tests/window/render_paths.sh build
echo "== the window on a 3840 x 2160 screen and in a window of no whole scale, pixel for pixel"
tests/window/large_screen.sh build
echo "== demos recorded and played back in a real X server"
tests/window/demo.sh build
echo "== the Windows build, its programs played under Wine in a real X server"
zip=$(IRRGARTEN_WERROR=ON scripts/windows.sh)
tests/windows/run.sh "$zip" build
echo "== the Debian package, built under umask 077, installed and played in a fresh Debian 12"
deb=$(umask 077 && scripts/package.sh)
tests/package/run.sh build "$deb"
echo "== the game in a real browser (headless Chromium)"
node --test tests/web/web_test.mjs
echo "== all tests passed"
