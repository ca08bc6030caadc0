#!/bin/sh
# Installs what is missing, builds the game for 64-bit Windows in its own
# folder (build-windows/) and prints the path of the zip a Windows player
# unzips and runs; all else it says goes to standard error.
#   scripts/windows.sh
# SDL2, libpng and zlib are built for Windows once from Debian's own
# sources (scripts/windows_deps.sh); the glyph table and the icons come
# from the native build in build/, made here if there is none yet.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh windows >&2
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
out=build-windows
prefix=$PWD/$out/deps/prefix
scripts/windows_deps.sh "$out/deps" "$prefix"

# The native build as it is, if there is one: a test build stays a test
# build.
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >&2
fi
cmake --build build -j "$jobs" --target irr_glyph_table irr_icons >&2

# The icons of the Linux desktop, all sizes in one Windows icon.
mkdir -p "$out/icon"
g++ -std=c++20 -O2 -Wall -Wextra -Werror packaging/windows/make_ico.cpp -o "$out/icon/make_ico"
set --
for size in 16 24 32 48 64 128 256; do
    set -- "$@" "build/packaging/icons/$size.png"
done
"$out/icon/make_ico" "$out/icon/irrgarten.ico" "$@"

# Every date in the zip is the last commit's, so that one commit always
# gives the same zip.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && stamp=$(git log -1 --format=%ct 2>/dev/null); then
    export SOURCE_DATE_EPOCH="$stamp"
fi
# The same build type as the Linux game's; the zip's programs are stripped.
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$PWD/packaging/windows/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DIRRGARTEN_WERROR="${IRRGARTEN_WERROR:-OFF}" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DIRRGARTEN_WINDOWS_PREFIX="$prefix" \
    -DIRRGARTEN_GLYPH_TABLE="$PWD/build/generated/glyph_table.cpp" \
    -DIRRGARTEN_WINDOWS_ICON="$PWD/$out/icon/irrgarten.ico" >&2
cmake --build "$out" -j "$jobs" --target irr_windows_zip >&2
version=$(sed -n 's/^project(irrgarten VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=$PWD/$out/irrgarten-$version-windows-x64.zip
[ -f "$zip" ] || { echo "windows.sh: no zip was made" >&2; exit 1; }
echo "$zip"
