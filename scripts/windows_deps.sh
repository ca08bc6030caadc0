#!/bin/sh
# The libraries the Windows build links, built for Windows from Debian's
# own source packages (the versions the Linux build uses) into
# PREFIX, each once: SDL2 for the window, zlib and libpng for
# irrgarten-shot's pictures, which come out byte for byte as on Linux only
# from the same libpng and zlib. Called by scripts/windows.sh.
#   scripts/windows_deps.sh WORK_DIR PREFIX
# The sources are fetched with apt-get source under a private apt state in
# WORK_DIR, signatures checked against Debian's keyring as for any
# package; the system's apt configuration is left as it is.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1" "$2"
work=$(cd "$1" && pwd)
prefix=$(cd "$2" && pwd)
toolchain=$here/packaging/windows/mingw-w64.cmake
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The Linux build's version of a source package: that of its -dev package.
version() {
    case $1 in
    libsdl2) dpkg-query -W -f='${Version}' libsdl2-dev ;;
    zlib) dpkg-query -W -f='${Version}' zlib1g-dev ;;
    libpng1.6) dpkg-query -W -f='${Version}' libpng-dev ;;
    esac
}
# The way the libraries are built; a change to it builds them again.
recipe=2
# A library counts as built when the first line of its note names the
# version wanted, built the present way.
wanted() { echo "$(version "$1") (recipe $recipe)"; }
built() { [ -f "$prefix/built-$1" ] && [ "$(head -n 1 "$prefix/built-$1")" = "$(wanted "$1")" ]; }

missing=""
for name in libsdl2 zlib libpng1.6; do
    built "$name" || missing="$missing $name"
done
[ -n "$missing" ] || exit 0

cd "$work"
uris=$(awk '/^URIs:/{print $2}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$uris" ] || uris="http://deb.debian.org/debian http://deb.debian.org/debian-security"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
for uri in $uris; do
    case $uri in
    *security*) echo "deb-src [signed-by=$keyring] $uri $release-security main" ;;
    *)
        echo "deb-src [signed-by=$keyring] $uri $release main"
        echo "deb-src [signed-by=$keyring] $uri $release-updates main"
        ;;
    esac
done >src.list
mkdir -p lists/partial cache/archives/partial
set -- -o Dir::Etc::SourceList="$work/src.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
apt-get "$@" -q update >&2
rm -rf sources && mkdir sources
# The Linux build's own version of each source. Debian keeps only the
# newest of a release's fixes, so a machine whose -dev packages have not
# been brought up to date may find its version gone: then the newest is
# built, and said so.
for name in $missing; do
    (cd sources && apt-get "$@" -q source "$name=$(version "$name")" >&2) && continue
    echo "windows_deps.sh: $name $(version "$name") is no longer in Debian; building its newest version," \
        "which the Linux build uses once its packages are upgraded" >&2
    (cd sources && apt-get "$@" -q source "$name" >&2)
done

# configure NAME SOURCE_DIR CMAKE_ARGS...: a fresh build folder for one.
configure() {
    folder=$work/build-$1 from=$2
    shift 2
    rm -rf "$folder"
    # The sources' own folder is left out of the file names compiled into
    # them (SDL's messages carry theirs), so that the DLL is the same
    # wherever it is built and names no folder of the machine that built it.
    cmake -S "$from" -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$work/sources/=" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >&2
}
# notice NAME FILE: the library's licence, which travels with the programs.
notice() { mkdir -p "$prefix/licences" && cp "$2" "$prefix/licences/$1.txt"; }
source_of() { find "$work/sources" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

for name in $missing; do
    case $name in
    libsdl2)
        configure sdl2 "$(source_of libsdl2)" -DSDL_TEST=OFF -DSDL_SHARED=ON -DSDL_STATIC=OFF
        cmake --build "$work/build-sdl2" -j "$jobs" >&2
        cmake --install "$work/build-sdl2" >&2
        notice SDL2 "$(source_of libsdl2)/LICENSE.txt"
        ;;
    zlib)
        # Linked statically, so that irrgarten-shot.exe needs no DLL of its
        # own. Debian's source leaves out the DLL's resource file, so only
        # the static library is built, and installed by hand.
        configure zlib "$(source_of zlib)"
        cmake --build "$work/build-zlib" -j "$jobs" --target zlibstatic >&2
        mkdir -p "$prefix/include" "$prefix/lib"
        cp "$(source_of zlib)/zlib.h" "$work/build-zlib/zconf.h" "$prefix/include/"
        cp "$work/build-zlib/libzlibstatic.a" "$prefix/lib/libz.a"
        notice zlib "$(source_of zlib)/debian/copyright"
        ;;
    libpng1.6)
        built zlib || { echo "windows_deps.sh: libpng needs zlib built first" >&2; exit 1; }
        configure libpng "$(source_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
            -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
            -DZLIB_INCLUDE_DIR="$prefix/include"
        cmake --build "$work/build-libpng" -j "$jobs" >&2
        cmake --install "$work/build-libpng" >&2
        notice libpng "$(source_of libpng1.6)/LICENSE"
        ;;
    esac
    {
        wanted "$name"
        echo "built from $(basename "$(find "$work/sources" -maxdepth 1 -name "${name}_*.dsc" | head -n 1)" .dsc)"
    } >"$prefix/built-$name"
done
